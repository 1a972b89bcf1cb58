-- Member-card types; codes are typed by hand, at most two characters.
CREATE TABLE [dbo].[cCardType] (
  [CardType_ID] [int] NOT NULL,
  [CardType_Name] [varchar] (20) NOT NULL,
  CONSTRAINT [PK_cCardType_1] PRIMARY KEY ([CardType_ID])
);
