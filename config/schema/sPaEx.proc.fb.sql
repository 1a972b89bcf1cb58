SET TERM ^ ;
-- Stores one parameter: a new row for a new key, else the new value.
CREATE OR ALTER PROCEDURE P_SPAEX (PARA_ID VARCHAR(20), PARA_NAME VARCHAR(100))
AS
BEGIN
  UPDATE OR INSERT INTO sPaEx (Para_ID, Para_Name) VALUES (:PARA_ID, :PARA_NAME) MATCHING (Para_ID);
END^
SET TERM ; ^
