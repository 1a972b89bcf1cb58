-- Goods big classes. "FW" holds the service items, "50" the goods created from typed names
-- in the concise model. No_Agio "Y": goods of the class are not discounted.
CREATE TABLE [dbo].[cMaterialBigType] (
  [MaterialBigType_ID] [varchar] (4) NOT NULL,
  [MaterialBigType_Name] [varchar] (60) NULL,
  [No_Agio] [char] (1) NULL,
  CONSTRAINT [PK_cMaterialBigType_1] PRIMARY KEY ([MaterialBigType_ID])
);
-- System rows: every upgrade adds the missing ones.
IF NOT EXISTS (SELECT 1 FROM cMaterialBigType WHERE MaterialBigType_ID = 'FW')
  INSERT INTO cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) VALUES ('FW', '服务');
IF NOT EXISTS (SELECT 1 FROM cMaterialBigType WHERE MaterialBigType_ID = '50')
  INSERT INTO cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) VALUES ('50', '简明大类');
