-- System parameters: one key/value row each, and the single row of sPara.
-- Values are short texts; the width leaves room for the hash of the cash-drawer password.
CREATE TABLE [dbo].[sPaEx] (  [Para_ID] [varchar] (20) NOT NULL , [Para_Name] [varchar] (100) NULL  );
CREATE UNIQUE INDEX sPaEx_ID ON sPaEx (Para_ID);

CREATE TABLE [dbo].[sPara] (
  [PF1] [varchar] (20) NULL, [PF2] [varchar] (20) NULL, [PF3] [varchar] (20) NULL, [PF4] [varchar] (20) NULL,
  [PF5] [varchar] (20) NULL, [PF6] [varchar] (20) NULL, [PF7] [varchar] (20) NULL, [PF8] [varchar] (20) NULL,
  [PF9] [varchar] (20) NULL, [PF10] [varchar] (20) NULL
);
INSERT INTO sPara (PF1, PF2, PF3, PF4, PF5, PF6, PF7, PF8, PF9, PF10)
  VALUES ('', 'N', '', 'N', '', 'N', 'N', 'N', 'N', 'N');
