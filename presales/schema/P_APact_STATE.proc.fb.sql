SET TERM ^ ;
-- The state of a contract from its delivered quantities: 'N' while no sales-out row names it or
-- nothing is delivered, else 'G' while a line is short, 'L' when a line is over, 'E' when all
-- are exact.  'E' (a modify save) also writes the amount onto line 1; 'I' (a delivery) the
-- state only.
{{part paper_state
  Procedure = P_APact_STATE; Table = aPact; No = Pact_No; Ordered = Pact_Num; Done = Deliver_Num; Tally = DELIVERED;
  State = Pact_State; Amount = Sum_Amt;
  Untaken = NOT EXISTS (SELECT 1 FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND Pact_No = :PACT_NO)}}^
SET TERM ; ^
