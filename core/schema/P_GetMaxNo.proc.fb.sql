SET TERM ^ ;
-- Numbering: every document number, code and row key comes from these procedures.  The
-- next counter is one above both the largest counter among the stored values and the last
-- counter handed out (sNoCounter).  Called with Take_No = 1 inside a saving transaction, the
-- counter row is locked and updated in that transaction: a second station waits on the row
-- and, when the first commits, goes on with the counter as the first left it (a save that
-- reads committed data, a sale) or meets an update conflict and runs its whole save again (a
-- snapshot), so numbers have no gaps (a save that is rolled back gives its number back) and
-- are never shared.  Called without (a preview) nothing is taken.  The general readers take
-- the table to read by name (EXECUTE STATEMENT); the documents' numbers, taken at every save,
-- read theirs statically.
-- The largest counter among the stored values that start with Match_Text.  Given No_Length,
-- only values of that length count, read from the first row of the descending index on
-- (ComUnit_ID, column): the cost does not grow with the documents of the period.  Without it
-- (the first number of a head, and codes without a match text whose head is not empty) the
-- largest ending of all matching values counts.
CREATE OR ALTER PROCEDURE P_NoStoredCounter (
  ComUnit_ID VARCHAR(15), Match_Text VARCHAR(40), Width INTEGER, No_Length INTEGER,
  Source_Table VARCHAR(31), Source_Column VARCHAR(31), Extra_Where VARCHAR(300))
RETURNS (Counter BIGINT)
AS
  DECLARE VARIABLE MaxText VARCHAR(40);
  DECLARE VARIABLE Ending VARCHAR(60);
BEGIN
  Match_Text = COALESCE(Match_Text, '');
  Ending = 'right(' || Source_Column || ', ' || Width || ')';
  IF (No_Length IS NULL OR (Match_Text = '' AND No_Length <> Width)) THEN
    EXECUTE STATEMENT ('select max(' || Ending || ') from ' || Source_Table || ' where ComUnit_ID = ? and ' ||
                       Source_Column || ' starting with ?' || COALESCE(Extra_Where, ''))
      (ComUnit_ID, Match_Text) INTO :MaxText;
  ELSE
    EXECUTE STATEMENT ('select first 1 ' || Ending || ' from ' || Source_Table || ' where ComUnit_ID = ? and ' ||
                       Source_Column || ' starting with ? and char_length(' || Source_Column || ') = ' || No_Length ||
                       COALESCE(Extra_Where, '') || ' order by ComUnit_ID desc, ' || Source_Column || ' desc')
      (ComUnit_ID, Match_Text) INTO :MaxText;
  Counter = COALESCE(CAST(MaxText AS BIGINT), 0);
  SUSPEND;
  WHEN ANY DO
    EXCEPTION E_NUMBER_BAD '单据号 ' || Match_Text || '… 的序号不是数字：' || MaxText;
END^

-- Takes the counter of a unit, kind and head in the caller's transaction: one above the
-- given stored counter and the last one handed out.  Given Taken, that many counters in a
-- row with the one update (the row keys of a whole document); the first is returned.  A
-- counter row that another station creates at the same moment fails its key
-- (PK_sNoCounter), and the save runs again as on an update conflict.
CREATE OR ALTER PROCEDURE P_TakeCounter (ComUnit_ID VARCHAR(15), Kind VARCHAR(20), Head VARCHAR(40), Stored BIGINT,
  Taken INTEGER = 1)
RETURNS (Counter BIGINT)
AS
  DECLARE VARIABLE Held BIGINT;
BEGIN
  Taken = MAXVALUE(COALESCE(Taken, 1), 1);
  -- Locked before it changes: stations taking the same counter pass one after another, each
  -- going on with the row as the one before left it.  An update that had waited would fail on
  -- that row as a conflict when several waited at once.
  SELECT Last_Counter FROM sNoCounter WHERE ComUnit_ID = :ComUnit_ID AND Kind = :Kind AND Head = :Head
    WITH LOCK INTO :Held;
  UPDATE sNoCounter SET Last_Counter = MAXVALUE(Last_Counter, :Stored) + :Taken
   WHERE ComUnit_ID = :ComUnit_ID AND Kind = :Kind AND Head = :Head
   RETURNING Last_Counter INTO :Counter;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    Counter = Stored + Taken;
    INSERT INTO sNoCounter (ComUnit_ID, Kind, Head, Last_Counter) VALUES (:ComUnit_ID, :Kind, :Head, :Counter);
  END
  Counter = Counter - Taken + 1;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_NextCounterNo (
  ComUnit_ID VARCHAR(15), Kind VARCHAR(20), Match_Text VARCHAR(40), Head VARCHAR(40),
  Width INTEGER, Source_Table VARCHAR(31), Source_Column VARCHAR(31), Extra_Where VARCHAR(300),
  Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
  DECLARE VARIABLE Counter BIGINT;
  DECLARE VARIABLE Last_Counter BIGINT;
  DECLARE VARIABLE Stored BIGINT;
  DECLARE VARIABLE Scanned VARCHAR(80);
  DECLARE VARIABLE Taken VARCHAR(255);
  DECLARE VARIABLE Was_Set INTEGER;
BEGIN
  -- Once a head has its counter row, the counter stands above every number of another length
  -- that was there before it: only numbers of the head's own length are looked at again.
  SELECT Last_Counter FROM sNoCounter WHERE ComUnit_ID = :ComUnit_ID AND Kind = :Kind AND Head = :Head
    INTO :Last_Counter;
  -- Codes without a match text are found by reading every code of the unit.  A transaction
  -- that read them and took a counter above them (still standing: a statement undone to its
  -- savepoint puts the counter back) reads them no more, so a batch of a thousand codes
  -- costs one reading.
  IF (Match_Text = '' AND COALESCE(Take_No, 1) <> 0) THEN
  BEGIN
    Scanned = LEFT('NoScan.' || Kind || '.' || ComUnit_ID || '.' || Head, 80);
    Taken = RDB$GET_CONTEXT('USER_TRANSACTION', Scanned);
  END
  IF (Taken IS NOT NULL AND Last_Counter >= CAST(Taken AS BIGINT)) THEN
    Stored = 0;
  ELSE
    SELECT Counter FROM P_NoStoredCounter(:ComUnit_ID, :Match_Text, :Width,
           IIF(:Last_Counter IS NULL, NULL, CHAR_LENGTH(:Head) + :Width), :Source_Table, :Source_Column, :Extra_Where)
      INTO :Stored;
  IF (COALESCE(Take_No, 1) = 0) THEN
    Counter = MAXVALUE(COALESCE(Last_Counter, 0), Stored) + 1;
  ELSE
    SELECT Counter FROM P_TakeCounter(:ComUnit_ID, :Kind, :Head, :Stored) INTO :Counter;
  IF (Scanned IS NOT NULL) THEN
    Was_Set = RDB$SET_CONTEXT('USER_TRANSACTION', Scanned, Counter);
  IF (Counter >= POWER(10, Width)) THEN
    EXCEPTION E_NUMBER_FULL '单据号 ' || Head || '… 的 ' || Width || ' 位序号已用完，请修改单位信息中的单号格式';
  NewNo = Head || LPAD(Counter, Width, '0');
  SUSPEND;
END^

-- The head (prefix, date part, separator) and counter width of a unit's numbers of a kind on a
-- date, from the parts the program registered for the unit's stored format (sNoFormat): the
-- format is read in one place, the program, and both dialects build on what it read.
CREATE OR ALTER PROCEDURE P_NoHead (ComUnit_ID VARCHAR(15), Kind VARCHAR(20), Doc_Date DATE)
RETURNS (Head VARCHAR(40), Width INTEGER, Prefix VARCHAR(15))
AS
  DECLARE VARIABLE Fmt VARCHAR(15);
  DECLARE VARIABLE ByDay SMALLINT;
  DECLARE VARIABLE Sep VARCHAR(1);
BEGIN
  SELECT CASE :Kind
           WHEN 'In' THEN InWare_Fmt WHEN 'Out' THEN OutBase_Fmt WHEN 'InDent' THEN InDent_Fmt
           WHEN 'Receipt' THEN InDent_Fmt WHEN 'Price' THEN Price_Fmt WHEN 'Hold' THEN Hold_Fmt
           WHEN 'Pact' THEN Pact_Fmt WHEN 'Chk' THEN Chk_Fmt WHEN 'Fix' THEN Fix_Fmt END
    FROM cComUnit WHERE ComUnit_ID = :ComUnit_ID INTO :Fmt;
  Fmt = COALESCE(Fmt, '');
  SELECT No_Prefix, By_Day, No_Sep, No_Width FROM sNoFormat WHERE Kind = :Kind AND Fmt_Text = :Fmt
    INTO :Prefix, :ByDay, :Sep, :Width;
  IF (Width IS NULL) THEN
    EXCEPTION E_NUMBER_FORMAT '单位 ' || ComUnit_ID || ' 的单号格式“' || Fmt || '”尚未登记，请重新登录或在单位信息中保存该单位';
  Head = Prefix || LPAD(MOD(EXTRACT(YEAR FROM Doc_Date), 100), 2, '0') ||
         LPAD(EXTRACT(MONTH FROM Doc_Date), 2, '0') ||
         CASE WHEN ByDay = 1 THEN LPAD(EXTRACT(DAY FROM Doc_Date), 2, '0') ELSE '' END || Sep;
  SUSPEND;
END^

-- A document number of the general pattern.  Same_Length: only numbers of the length of the
-- new one count (purchase orders and receipts).  Once the head has its counter row, the top
-- number of the head's length is read by a statement compiled with this procedure, the first
-- row of the table's descending number index, and the counter is taken here: a take runs no
-- dynamic statement.  The first number of a head reads every number of the head as any
-- counter does.
CREATE OR ALTER PROCEDURE P_GetMaxNo_Doc (
  ComUnit_ID VARCHAR(15), Kind VARCHAR(20), Doc_Date DATE,
  Source_Table VARCHAR(31), Source_Column VARCHAR(31), Same_Length SMALLINT, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
  DECLARE VARIABLE Head VARCHAR(40);
  DECLARE VARIABLE Width INTEGER;
  DECLARE VARIABLE No_Length INTEGER;
  DECLARE VARIABLE Last_Counter BIGINT;
  DECLARE VARIABLE Top_No VARCHAR(40);
  DECLARE VARIABLE Stored BIGINT;
  DECLARE VARIABLE Counter BIGINT;
BEGIN
  SELECT Head, Width FROM P_NoHead(:ComUnit_ID, :Kind, :Doc_Date) INTO :Head, :Width;
  -- A take locks the counter row before reading the documents' top number, as P_TakeCounter does.
  IF (COALESCE(Take_No, 1) = 0) THEN
    SELECT Last_Counter FROM sNoCounter WHERE ComUnit_ID = :ComUnit_ID AND Kind = :Kind AND Head = :Head
      INTO :Last_Counter;
  ELSE
    SELECT Last_Counter FROM sNoCounter WHERE ComUnit_ID = :ComUnit_ID AND Kind = :Kind AND Head = :Head
      WITH LOCK INTO :Last_Counter;
  IF (Last_Counter IS NULL) THEN
  BEGIN
    SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, :Kind, :Head, :Head, :Width, :Source_Table, :Source_Column,
           CASE WHEN :Same_Length = 1
                THEN ' and char_length(' || :Source_Column || ') = ' || (CHAR_LENGTH(:Head) + :Width)
                ELSE '' END, :Take_No)
      INTO :NewNo;
    SUSPEND;
    EXIT;
  END
  No_Length = CHAR_LENGTH(Head) + Width;
  {{part document_top_number Table = aOutMemo; No = OutBase_No}}
  ELSE {{part document_top_number Table = aAuditor; No = InWare_No}}
  ELSE {{part document_top_number Table = aInDent; No = InDent_No}}
  ELSE {{part document_top_number Table = aReceipt; No = Receipt_No}}
  ELSE {{part document_top_number Table = aOutPrice; No = Price_No}}
  ELSE {{part document_top_number Table = aHold; No = Hold_No}}
  ELSE {{part document_top_number Table = aPact; No = Pact_No}}
  ELSE {{part document_top_number Table = aCheck; No = Chk_No}}
  ELSE
    EXCEPTION E_NUMBER_FORMAT '没有这种单据编号：' || Kind;
  BEGIN
    Stored = COALESCE(CAST(RIGHT(Top_No, Width) AS BIGINT), 0);
    WHEN ANY DO
      EXCEPTION E_NUMBER_BAD '单据号 ' || Head || '… 的序号不是数字：' || RIGHT(Top_No, Width);
  END
  IF (COALESCE(Take_No, 1) = 0) THEN
    Counter = MAXVALUE(Last_Counter, Stored) + 1;
  ELSE
  BEGIN
    UPDATE sNoCounter SET Last_Counter = MAXVALUE(Last_Counter, :Stored) + 1
     WHERE ComUnit_ID = :ComUnit_ID AND Kind = :Kind AND Head = :Head
     RETURNING Last_Counter INTO :Counter;
  END
  IF (Counter >= POWER(10, Width)) THEN
    EXCEPTION E_NUMBER_FULL '单据号 ' || Head || '… 的 ' || Width || ' 位序号已用完，请修改单位信息中的单号格式';
  NewNo = Head || LPAD(Counter, Width, '0');
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_GetMaxNo_In (ComUnit_ID VARCHAR(15), In_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_GetMaxNo_Doc(:ComUnit_ID, 'In', :In_Date, 'aAuditor', 'InWare_No', 0, :Take_No) INTO :NewNo;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_GetMaxNo_Out (ComUnit_ID VARCHAR(15), PerOut_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_GetMaxNo_Doc(:ComUnit_ID, 'Out', :PerOut_Date, 'aOutMemo', 'OutBase_No', 0, :Take_No) INTO :NewNo;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_GETMAXNO_INDENT (ComUnit_ID VARCHAR(15), InDent_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_GetMaxNo_Doc(:ComUnit_ID, 'InDent', :InDent_Date, 'aInDent', 'InDent_No', 1, :Take_No) INTO :NewNo;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_GetMaxNo_Receipt (ComUnit_ID VARCHAR(15), Receipt_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_GetMaxNo_Doc(:ComUnit_ID, 'Receipt', :Receipt_Date, 'aReceipt', 'Receipt_No', 1, :Take_No) INTO :NewNo;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_GetMaxNo_Price (ComUnit_ID VARCHAR(15), Price_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_GetMaxNo_Doc(:ComUnit_ID, 'Price', :Price_Date, 'aOutPrice', 'Price_No', 0, :Take_No) INTO :NewNo;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_GetMaxNo_Hold (ComUnit_ID VARCHAR(15), Hold_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_GetMaxNo_Doc(:ComUnit_ID, 'Hold', :Hold_Date, 'aHold', 'Hold_No', 0, :Take_No) INTO :NewNo;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_GetMaxNo_Pact (ComUnit_ID VARCHAR(15), Pact_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_GetMaxNo_Doc(:ComUnit_ID, 'Pact', :Pact_Date, 'aPact', 'Pact_No', 0, :Take_No) INTO :NewNo;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE P_GetMaxNo_Chk (ComUnit_ID VARCHAR(15), Chk_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_GetMaxNo_Doc(:ComUnit_ID, 'Chk', :Chk_Date, 'aCheck', 'Chk_No', 0, :Take_No) INTO :NewNo;
  SUSPEND;
END^

-- Contract number of a client with its own prefix: the prefix, YY and 4 digits.
CREATE OR ALTER PROCEDURE P_GetMaxNo_PactClient (ComUnit_ID VARCHAR(15), Pact_Date DATE, Client_ID VARCHAR(12),
  Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
  DECLARE VARIABLE Prefix VARCHAR(20);
  DECLARE VARIABLE Head VARCHAR(40);
BEGIN
  EXECUTE STATEMENT ('select Pact_Prefix from aClient where ComUnit_ID = ? and Client_ID = ?')
    (ComUnit_ID, Client_ID) INTO :Prefix;
  Prefix = TRIM(COALESCE(Prefix, ''));
  IF (Prefix = '') THEN EXIT;
  Head = Prefix || LPAD(MOD(EXTRACT(YEAR FROM Pact_Date), 100), 2, '0');
  SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, 'PactClient', :Head, :Head, 4, 'aPact', 'Pact_No', '', :Take_No)
    INTO :NewNo;
  SUSPEND;
END^

-- Client ID: the client type and 6 digits; the walk-in client and IDs of six characters or
-- fewer (the mirrored company units) do not count.  The IDs are looked for under the type's
-- head, so that the first row of the descending index answers.
CREATE OR ALTER PROCEDURE P_GetMaxNo_Client (ComUnit_ID VARCHAR(15), ClientType_ID VARCHAR(5), Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, 'Client', :ClientType_ID, :ClientType_ID, 6, 'aClient', 'Client_ID',
         ' and ClientType_ID = ''' || REPLACE(:ClientType_ID, '''', '''''') || '''' ||
         ' and Client_ID <> ''gr001'' and Client_ID <> ''matebad001'' and char_length(Client_ID) > 6', :Take_No)
    INTO :NewNo;
  SUSPEND;
END^

-- Member card: the unit's card prefix, the middle part and 6 digits.
CREATE OR ALTER PROCEDURE P_GetMaxNo_Card (ComUnit_ID VARCHAR(15), Middle VARCHAR(10), Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
  DECLARE VARIABLE Head VARCHAR(40);
BEGIN
  SELECT TRIM(COALESCE(LeaguerCard_Pre, '')) FROM cComUnit WHERE ComUnit_ID = :ComUnit_ID INTO :Head;
  Head = COALESCE(Head, '') || TRIM(COALESCE(Middle, ''));
  SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, 'Card', :Head, :Head, 6, 'aClient', 'Leaguer_Card',
         ' and char_length(Leaguer_Card) >= 6', :Take_No)
    INTO :NewNo;
  SUSPEND;
END^

-- Supplier ID: "03" and 5 digits.
CREATE OR ALTER PROCEDURE P_GetMaxNo_Supply (ComUnit_ID VARCHAR(15), Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
BEGIN
  SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, 'Supply', '', '03', 5, 'cSupplierCom', 'SupplierCom_ID',
         ' and Supplier_Level = ''03'' and char_length(SupplierCom_ID) > 5', :Take_No)
    INTO :NewNo;
  SUSPEND;
END^

-- Supplier self number: supply type, province and 3 digits.
CREATE OR ALTER PROCEDURE P_GetMaxNo_SelfSupply (ComUnit_ID VARCHAR(15), SupplyType_ID VARCHAR(5), Province_ID VARCHAR(5),
  Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
  DECLARE VARIABLE Head VARCHAR(40);
BEGIN
  Head = TRIM(COALESCE(SupplyType_ID, '')) || TRIM(COALESCE(Province_ID, ''));
  SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, 'SelfSupply', :Head, :Head, 3, 'cSupplierCom', 'SupplySelf_ID',
         ' and char_length(SupplySelf_ID) > 3', :Take_No)
    INTO :NewNo;
  SUSPEND;
END^

-- Repair-order number.  Client types named with 租赁 (rental) number 租YYMM-0001 by month,
-- those named with 大车 (large vehicles) YY-000001 by year when BigFixNo is "Y"; both count
-- the repairs of every client type with that word.  All others take the unit's repair
-- format, with the client type's abbreviation as prefix when ClientFixNo is "Y".
CREATE OR ALTER PROCEDURE P_GetMaxNo_Fix (ComUnit_ID VARCHAR(15), Fix_Date DATE, ClientType_Name VARCHAR(60),
  Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
  DECLARE VARIABLE Kind VARCHAR(20) = 'Fix';
  DECLARE VARIABLE Word VARCHAR(4);
  DECLARE VARIABLE Head VARCHAR(40);
  DECLARE VARIABLE Width INTEGER;
  DECLARE VARIABLE Prefix VARCHAR(15);
  DECLARE VARIABLE Abbr VARCHAR(15);
  DECLARE VARIABLE YY CHAR(2);
BEGIN
  ClientType_Name = COALESCE(ClientType_Name, '');
  YY = LPAD(MOD(EXTRACT(YEAR FROM Fix_Date), 100), 2, '0');
  IF (POSITION('租赁' IN ClientType_Name) > 0) THEN
  BEGIN
    Kind = 'FixRent';
    Word = '租赁';
    Head = '租' || YY || LPAD(EXTRACT(MONTH FROM Fix_Date), 2, '0') || '-';
    Width = 4;
  END
  ELSE IF (POSITION('大车' IN ClientType_Name) > 0 AND
           EXISTS (SELECT 1 FROM sPaEx WHERE Para_ID = 'BigFixNo' AND TRIM(Para_Name) = 'Y')) THEN
  BEGIN
    Kind = 'FixBig';
    Word = '大车';
    Head = YY || '-';
    Width = 6;
  END
  ELSE
  BEGIN
    SELECT Head, Width, Prefix FROM P_NoHead(:ComUnit_ID, 'Fix', :Fix_Date) INTO :Head, :Width, :Prefix;
    IF (EXISTS (SELECT 1 FROM sPaEx WHERE Para_ID = 'ClientFixNo' AND TRIM(Para_Name) = 'Y')) THEN
    BEGIN
      SELECT FIRST 1 TRIM(ClientType_CAbbr) FROM cClientType WHERE ClientType_Name = :ClientType_Name INTO :Abbr;
      Head = COALESCE(Abbr, '') || SUBSTRING(Head FROM CHAR_LENGTH(Prefix) + 1);
    END
  END
  SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, :Kind, :Head, :Head, :Width, 'bCarFix', 'Fix_No',
         CASE WHEN :Word IS NULL THEN ''
              ELSE ' and ClientType_ID in (select ClientType_ID from cClientType where ClientType_Name like ''%' ||
                   :Word || '%'')' END, :Take_No)
    INTO :NewNo;
  SUSPEND;
END^

-- Yearly repair number: YY-000001.
CREATE OR ALTER PROCEDURE P_GetMaxNo_YearFix (ComUnit_ID VARCHAR(15), Fix_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
  DECLARE VARIABLE Head VARCHAR(40);
BEGIN
  Head = LPAD(MOD(EXTRACT(YEAR FROM Fix_Date), 100), 2, '0') || '-';
  SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, 'YearFix', :Head, :Head, 6, 'bCarFix', 'FixYear_No', '', :Take_No)
    INTO :NewNo;
  SUSPEND;
END^

-- Drug-maintenance number: YYYY-001.
CREATE OR ALTER PROCEDURE P_GetMaxNo_MediCare (ComUnit_ID VARCHAR(15), Care_Date DATE, Take_No SMALLINT = 1)
RETURNS (NewNo VARCHAR(40))
AS
  DECLARE VARIABLE Head VARCHAR(40);
BEGIN
  Head = EXTRACT(YEAR FROM Care_Date) || '-';
  SELECT NewNo FROM P_NextCounterNo(:ComUnit_ID, 'MediCare', :Head, :Head, 3, 'gMediCare', 'Care_No', '', :Take_No)
    INTO :NewNo;
  SUSPEND;
END^

-- An integer row key (Order_ID, List_No, LogID …): one above the largest stored key (of the
-- unit, unless the unit is empty) and above the last one handed out, taken like a number in
-- the caller's transaction.  The largest stored key is the first row of a descending index.
-- A caller that knows the largest value already (a code of a code table, as a number) passes
-- it as Floor_No; the unit is then only the scope of the counter.
CREATE OR ALTER PROCEDURE P_NextKey (ComUnit_ID VARCHAR(15), Kind VARCHAR(20), Source_Table VARCHAR(31), Source_Column VARCHAR(31),
  Floor_No BIGINT = NULL)
RETURNS (NewKey BIGINT)
AS
  DECLARE VARIABLE Stored BIGINT;
BEGIN
  IF (Floor_No IS NOT NULL) THEN
    Stored = Floor_No;
  ELSE IF (ComUnit_ID = '') THEN
    EXECUTE STATEMENT ('select first 1 ' || Source_Column || ' from ' || Source_Table || ' order by ' || Source_Column || ' desc')
      INTO :Stored;
  ELSE
    EXECUTE STATEMENT ('select first 1 ' || Source_Column || ' from ' || Source_Table ||
                       ' where ComUnit_ID = ? order by ComUnit_ID desc, ' || Source_Column || ' desc')
      (ComUnit_ID) INTO :Stored;
  SELECT Counter FROM P_TakeCounter(:ComUnit_ID, :Kind, '', COALESCE(:Stored, 0)) INTO :NewKey;
  SUSPEND;
END^

SET TERM ; ^
