-- Colours of goods.
CREATE TABLE cColor (
  Color_ID int NOT NULL,
  Color_Name varchar(10),
  CONSTRAINT PK_cColor_1 PRIMARY KEY (Color_ID)
);
-- Seed rows, written when the table is made.
INSERT INTO cColor (Color_ID, Color_Name) VALUES (1, '红');
INSERT INTO cColor (Color_ID, Color_Name) VALUES (2, '黄');
INSERT INTO cColor (Color_ID, Color_Name) VALUES (3, '蓝');
