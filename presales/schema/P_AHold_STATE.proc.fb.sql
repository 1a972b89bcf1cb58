SET TERM ^ ;
-- The state of a reservation from its delivered quantities: 'N' while no sales-out row names it or
-- nothing is delivered, else 'G' while a line is short, 'L' when a line is over, 'E' when all
-- are exact.  'E' (a modify save) also writes the amount onto line 1; 'I' (a delivery) the
-- state only.
{{part paper_state
  Procedure = P_AHold_STATE; Table = aHold; No = Hold_No; Ordered = Hold_Num; Done = OutH_Num; Tally = DELIVERED;
  State = Hold_State; Amount = Sum_Amt;
  Untaken = NOT EXISTS (SELECT 1 FROM aOutMemo WHERE ComUnit_ID = :COMUNIT_ID AND Hold_No = :HOLD_NO)}}^
SET TERM ; ^
