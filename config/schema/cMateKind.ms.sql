-- Goods kinds; goods keep the name.
CREATE TABLE [dbo].[cMateKind] (
  [MateKind_ID] [int] NOT NULL,
  [MateKind_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_cMateKind_1] PRIMARY KEY ([MateKind_ID])
);
-- Seed rows, written when the table is made.
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (1, 'OTC内');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (2, 'OTC外');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (3, '双轨内');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (4, '双轨外');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (5, '处方内');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (6, '处方外');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (7, '中药材');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (8, '中药饮片');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (9, '原料药');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (10, '医疗器械');
INSERT INTO cMateKind (MateKind_ID, MateKind_Name) VALUES (11, '生物制品');
