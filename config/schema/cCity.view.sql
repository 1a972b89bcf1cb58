-- Cities with the name of their province.
CREATE VIEW V_cCity (Province_ID, Province_Name, City_ID, City_Name, City_Abbr) AS
select a.Province_ID, b.Province_Name, a.City_ID, a.City_Name, a.City_Abbr
from cCity a left join cProvince b on a.Province_ID = b.Province_ID;
