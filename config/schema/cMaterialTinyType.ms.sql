-- Goods small classes; without the four-level directory MidType_ID is "-". No primary key:
-- the identity depends on the directory setting.
CREATE TABLE [dbo].[cMaterialTinyType] (
  [MaterialBigType_ID] [varchar] (4) NOT NULL,
  [MidType_ID] [varchar] (4) NULL DEFAULT '-',
  [MaterialTinyType_ID] [varchar] (5) NOT NULL,
  [MaterialTinyType_Name] [varchar] (60) NULL,
  [No_Agio] [char] (1) NULL
);
-- System rows: every upgrade adds the missing ones.
IF NOT EXISTS (SELECT 1 FROM cMaterialTinyType WHERE MaterialBigType_ID = 'FW' AND MidType_ID = '-' AND MaterialTinyType_ID = '00')
  INSERT INTO cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, MaterialTinyType_Name) VALUES ('FW', '-', '00', '处方费用');
IF NOT EXISTS (SELECT 1 FROM cMaterialTinyType WHERE MaterialBigType_ID = 'FW' AND MidType_ID = '-' AND MaterialTinyType_ID = '01')
  INSERT INTO cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, MaterialTinyType_Name) VALUES ('FW', '-', '01', '专业服务');
IF NOT EXISTS (SELECT 1 FROM cMaterialTinyType WHERE MaterialBigType_ID = '50' AND MidType_ID = '-' AND MaterialTinyType_ID = '01')
  INSERT INTO cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, MaterialTinyType_Name) VALUES ('50', '-', '01', '简明小类');
