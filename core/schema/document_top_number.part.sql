-- The top number of a document table with the head and of the head's length, read by a static
-- statement from the first row of the table's descending number index: a take runs no dynamic
-- statement.  Each table fills in:
--   Table  the document table
--   No     its number column
IF (Source_Table = '{{Table}}') THEN
    SELECT FIRST 1 {{No}} FROM {{Table}} WHERE ComUnit_ID = :ComUnit_ID AND {{No}} STARTING WITH :Head
      AND CHAR_LENGTH({{No}}) = :No_Length ORDER BY ComUnit_ID DESC, {{No}} DESC INTO :Top_No;
