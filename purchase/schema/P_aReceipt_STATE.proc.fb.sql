SET TERM ^ ;
-- The state of a supplier receipt from its received quantities.  'E' (a modify save or a line
-- deleted): 'N' while no stock-in row names the receipt, and the total onto line 1.  'I'
-- (after a stock-in): the state only.
{{part paper_state
  Procedure = P_aReceipt_STATE; Table = aReceipt; No = Receipt_No; Ordered = In_Num; Done = InI_Num; Tally = RECEIVED;
  State = Receipt_State; Amount = Should_Amt;
  Untaken = FACTION = 'E' AND NOT EXISTS (SELECT 1 FROM aAuditor WHERE ComUnit_ID = :COMUNIT_ID AND Receipt_No = :RECEIPT_NO)}}^
SET TERM ; ^
