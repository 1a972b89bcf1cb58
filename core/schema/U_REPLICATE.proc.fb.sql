SET TERM ^ ;
-- A value with the fill character put in front up to the width ('0', 7, 3 → '007').  A value
-- already as wide or wider comes back whole: a counter is never cut.
CREATE OR ALTER PROCEDURE U_REPLICATE (Fill_Char VARCHAR(1), Str_Value VARCHAR(100), Width INTEGER)
RETURNS (sRlt VARCHAR(100))
AS
BEGIN
  IF (CHAR_LENGTH(Str_Value) >= Width OR Fill_Char = '') THEN
    sRlt = Str_Value;
  ELSE
    sRlt = LPAD(Str_Value, Width, Fill_Char);
  SUSPEND;
END^
SET TERM ; ^
