SET TERM ^ ;
-- The 1-based position of the searched text in the text, 0 when absent (also for an empty
-- searched text, as on SQL Server).
CREATE OR ALTER PROCEDURE U_CharIndex (Search_Text VARCHAR(1000), Str_Text VARCHAR(4000))
RETURNS (iRlt INTEGER)
AS
BEGIN
  IF (Search_Text = '') THEN
    iRlt = 0;
  ELSE
    iRlt = POSITION(Search_Text IN Str_Text);
  SUSPEND;
END^
SET TERM ; ^
