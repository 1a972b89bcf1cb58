-- Dosage forms.
CREATE TABLE [dbo].[cReagentType] (
  [ReagentType_ID] [int] NOT NULL,
  [ReagentType_Name] [varchar] (20) NULL,
  CONSTRAINT [PK_cReagentType_1] PRIMARY KEY ([ReagentType_ID])
);
-- Seed rows, written when the table is made.
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (1, '搽剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (2, '冲剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (3, '滴鼻剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (4, '滴眼剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (5, '酊剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (6, '粉针剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (7, '膏');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (8, '膏剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (9, '胶囊');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (10, '胶囊剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (11, '胶丸剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (12, '颗粒剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (13, '口服剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (14, '口服液');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (15, '麻醉剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (16, '蜜丸');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (17, '凝胶剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (18, '片剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (19, '溶液剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (20, '散剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (21, '栓剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (22, '水丸');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (23, '贴剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (24, '外用');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (25, '丸剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (26, '针剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (27, '注射剂');
INSERT INTO cReagentType (ReagentType_ID, ReagentType_Name) VALUES (28, '注射液');
