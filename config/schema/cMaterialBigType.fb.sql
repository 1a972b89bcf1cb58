-- Goods big classes. "FW" holds the service items, "50" the goods created from typed names
-- in the concise model. No_Agio "Y": goods of the class are not discounted.
CREATE TABLE cMaterialBigType (
  MaterialBigType_ID varchar(4) NOT NULL,
  MaterialBigType_Name varchar(60),
  No_Agio char(1),
  CONSTRAINT PK_cMaterialBigType_1 PRIMARY KEY (MaterialBigType_ID)
);
-- System rows: every upgrade adds the missing ones.
INSERT INTO cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) SELECT 'FW', '服务' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cMaterialBigType WHERE MaterialBigType_ID = 'FW');
INSERT INTO cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) SELECT '50', '简明大类' FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM cMaterialBigType WHERE MaterialBigType_ID = '50');
