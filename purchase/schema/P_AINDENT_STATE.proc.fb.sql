SET TERM ^ ;
-- The state of a purchase order from its received quantities.  'E' (a modify save or a line
-- deleted): 'N' while no stock-in row names the order, and the amount onto line 1.  'I' (after
-- a stock-in): the state only.
{{part paper_state
  Procedure = P_AINDENT_STATE; Table = aIndent; No = InDent_No; Ordered = In_Num; Done = InI_Num; Tally = RECEIVED;
  State = Indent_State; Amount = Should_Amt;
  Untaken = FACTION = 'E' AND NOT EXISTS (SELECT 1 FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND InDent_No = :INDENT_NO)}}^
SET TERM ; ^
