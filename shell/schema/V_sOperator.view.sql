-- Operators with their group name; an operator whose group is gone still shows.
CREATE VIEW V_sOperator (Operator_ID, Operator_Name, Group_ID, Group_Name, IdentityType) AS
SELECT o.Operator_ID, o.Operator_Name, o.Group_ID, g.Group_Name, o.IdentityType
FROM sOperator o LEFT JOIN sGroup g ON g.Group_ID = o.Group_ID;
