-- Views: one text for both engines, run after the tables of schema/<engine>/schema.sql.

-- Jb_ObjTreeType: the object type tree reads this view; its dialog writes Jb_GoodsType.
create view Jb_ObjTreeType as
select MeId, ParentId, TypeName, Remark, OrdNo, TypeFlag, ObjNoFlag, ObjLastNo
from Jb_GoodsType;

-- V_Yw_SaHead: sales heads with customer, warehouse, totals and state texts.
-- TYsPrice is the sum of the line amounts, TSsPrice that sum times the head discount (2 decimals).
create view V_Yw_SaHead as
select h.SaHead_Id, h.Sa_AutoNum, h.Sa_Date, h.Send_Date, h.ClientId,
       c.ClientNo, c.ClientName, c.TelNo,
       h.PosiId_Sa, p.PosiName, h.Yw_Type, h.Operation, h.PayType, h.FpNo, h.Bz_SaHead,
       h.Currency_Code, h.Exchange_Rate, h.PayDate_Num, h.DisCount,
       h.SaFlag, h.Shr, h.sh_date, h.Price_Ys, h.SkFlag, h.SkFs, h.Sk_Date,
       coalesce(t.TNum, 0) as TNum,
       coalesce(t.TYsPrice, 0) as TYsPrice,
       cast(round(cast(coalesce(t.TYsPrice, 0) * coalesce(h.DisCount, 1) as numeric), 2) as double precision) as TSsPrice,
       case when h.SaFlag = 1 then '完成' else '待审核' end as State,
       case when h.SkFlag = 1 then '已付款' else '未付款' end as SkState
from Yw_SaHead h
left join Jb_Client c on c.Client_Id = h.ClientId
left join Jb_Posi p on p.Posi_Id = h.PosiId_Sa
left join (select SaMain_Id, sum(SaNum) as TNum,
                  sum(SaNum * coalesce(DisCount_Detail, 1) * Sa_Price) as TYsPrice
           from Yw_SaDetail
           group by SaMain_Id) t on t.SaMain_Id = h.SaHead_Id;

-- V_Yw_SaDetail_Ser: sales lines with their head's warehouse, in line key order.
create view V_Yw_SaDetail_Ser as
select d.SaDetail_Id, d.SaMain_Id, d.GoodsId_Sa, coalesce(d.SaPc, '') as SaPc,
       d.SaNum, d.Sa_Price, d.Sa_Price_Kd, d.DisCount_Detail, d.TIn_Price, d.ReMark,
       h.PosiId_Sa, h.Sa_AutoNum, h.Sa_Date, h.ClientId, h.SaFlag,
       g.GoodsNo, g.GoodsName, g.Unit
from Yw_SaDetail d
join Yw_SaHead h on h.SaHead_Id = d.SaMain_Id
left join Jb_Goods g on g.Goods_Id = d.GoodsId_Sa
order by d.SaDetail_Id;

-- V_Yw_DbData_Detail: transfer lines with their head's warehouses, in line key order.
create view V_Yw_DbData_Detail as
select d.DbDetail_Id, d.DbMainId_Detail, d.GoodsId_Db, coalesce(d.GoodsPc_Db, '') as GoodsPc_Db,
       d.DbNum, d.ReMark_DbDetail,
       h.PosiId_In, h.PosiId_Out, h.Db_AutoNo, h.Db_Date, h.DbState,
       g.GoodsNo, g.GoodsName, g.Unit
from Yw_DbDetail d
join Yw_DbMain h on h.DbMain_ID = d.DbMainId_Detail
left join Jb_Goods g on g.Goods_Id = d.GoodsId_Db
order by d.DbDetail_Id;

-- V_Client_HisData_Main: one row per purchase or sales head of a client.
-- YwFlag '进货' rows come from Yw_InHead (production receipts carry ClientId -1), '销售' rows from Yw_SaHead.
create view V_Client_HisData_Main as
select h.ClientId as Client_Id, h.InHead_ID as MainId, '进货' as YwFlag,
       case when h.Yw_Type = 2 then '代理产品进货管理' else '原料进货管理' end as YwName,
       h.In_AutoNum as YwNo, h.In_Date as YwDate, p.PosiName,
       coalesce(t.TNum, 0) as TNum, coalesce(t.TPrice, 0) as TPrice,
       case when h.InFlag = 1 then '完成' else '待审核' end as State,
       h.Operation, h.Bz_InHead as YwRemark
from Yw_InHead h
left join Jb_Posi p on p.Posi_Id = h.PosiId_In
left join (select InMain_Id, sum(InNum) as TNum, sum(InNum * In_Price) as TPrice
           from Yw_InDetail
           group by InMain_Id) t on t.InMain_Id = h.InHead_ID
where h.Yw_Type <> 1
union all
select h.ClientId as Client_Id, h.SaHead_Id as MainId, '销售' as YwFlag,
       '销售管理' as YwName,
       h.Sa_AutoNum as YwNo, h.Sa_Date as YwDate, p.PosiName,
       coalesce(t.TNum, 0) as TNum, coalesce(t.TPrice, 0) as TPrice,
       case when h.SaFlag = 1 then '完成' else '待审核' end as State,
       h.Operation, h.Bz_SaHead as YwRemark
from Yw_SaHead h
left join Jb_Posi p on p.Posi_Id = h.PosiId_Sa
left join (select SaMain_Id, sum(SaNum) as TNum,
                  sum(SaNum * coalesce(DisCount_Detail, 1) * Sa_Price) as TPrice
           from Yw_SaDetail
           group by SaMain_Id) t on t.SaMain_Id = h.SaHead_Id;

-- V_Client_HisData_Detail: the lines of those documents, found by MainId and YwFlag.
create view V_Client_HisData_Detail as
select d.InMain_Id as MainId, '进货' as YwFlag, d.InDetail_Id as DetailId,
       d.GoodsId_In as GoodsId, g.GoodsNo, g.GoodsName, g.Unit,
       coalesce(d.InPc, '') as Pc, d.InNum as YwNum, d.In_Price as Dj,
       d.InNum * d.In_Price as TPrice, d.ReMark
from Yw_InDetail d
left join Jb_Goods g on g.Goods_Id = d.GoodsId_In
union all
select d.SaMain_Id as MainId, '销售' as YwFlag, d.SaDetail_Id as DetailId,
       d.GoodsId_Sa as GoodsId, g.GoodsNo, g.GoodsName, g.Unit,
       coalesce(d.SaPc, '') as Pc, d.SaNum as YwNum, d.Sa_Price as Dj,
       d.SaNum * coalesce(d.DisCount_Detail, 1) * d.Sa_Price as TPrice, d.ReMark
from Yw_SaDetail d
left join Jb_Goods g on g.Goods_Id = d.GoodsId_Sa;

-- V_L_Wages: the wages list: every column of Jb_Wages, the staff member, and the day's figures
-- from the recorded hours, pieces and rates (2 decimals; the rest hours are not subtracted).
create view V_L_Wages as
select w.Wages_Id, w.SatffId_Wages, s.ZgNo, s.ZgName, s.Department,
       w.Work_Date, w.Time_B, w.Time_E, w.Xx_Hour, w.Hr_Num, w.Gz_Hr,
       cast(round(cast(coalesce(w.Hr_Num, 0) * coalesce(w.Gz_Hr, 0) as numeric), 2) as double precision) as HrWages,
       w.Jj_Num, w.Gz_Jj,
       cast(round(cast(coalesce(w.Jj_Num, 0) * coalesce(w.Gz_Jj, 0) as numeric), 2) as double precision) as JjWages,
       w.Jbgz, w.Tcgz,
       cast(round(cast(coalesce(w.Hr_Num, 0) * coalesce(w.Gz_Hr, 0) + coalesce(w.Jj_Num, 0) * coalesce(w.Gz_Jj, 0)
                       + coalesce(w.Tcgz, 0) as numeric), 2) as double precision) as TWages,
       w.Operation, w.Remark_Wages
from Jb_Wages w
left join Jb_Staff s on s.Staff_Id = w.SatffId_Wages;
-- V_Yw_InHead: purchase and production receipt heads (Yw_Type 0 raw materials, 2 agency goods,
-- 1 production) with supplier, warehouse, line totals and the state text of the document lists.
create view V_Yw_InHead as
select h.InHead_ID, h.In_AutoNum, h.In_Date, h.Yw_Type, h.ClientId, c.ClientName,
       h.PosiId_In, p.PosiName, h.Operation, h.PayType, h.FpNo, h.Bz_InHead,
       h.InFlag, h.Shr, h.sh_date,
       coalesce(t.TNum, 0) as TNum, coalesce(t.TPrice, 0) as TPrice,
       case when h.InFlag = 1 then '完成' else '待审核' end as State
from Yw_InHead h
left join Jb_Client c on c.Client_Id = h.ClientId
left join Jb_Posi p on p.Posi_Id = h.PosiId_In
left join (select InMain_Id, sum(InNum) as TNum, sum(InNum * In_Price) as TPrice
           from Yw_InDetail
           group by InMain_Id) t on t.InMain_Id = h.InHead_ID;

-- V_Yw_DbMain: transfer heads with both warehouses, the moved quantity and the state text.
create view V_Yw_DbMain as
select h.DbMain_ID, h.Db_AutoNo, h.Db_Date, h.PosiId_Out, po.PosiName as PosiName_Out,
       h.PosiId_In, pi.PosiName as PosiName_In, h.Yw_Type, h.Operation, h.Remark_Db,
       h.DbState, h.Shr, h.sh_date,
       coalesce(t.TNum, 0) as TNum,
       case when h.DbState = 1 then '完成' else '待审核' end as State
from Yw_DbMain h
left join Jb_Posi po on po.Posi_Id = h.PosiId_Out
left join Jb_Posi pi on pi.Posi_Id = h.PosiId_In
left join (select DbMainId_Detail, sum(DbNum) as TNum
           from Yw_DbDetail
           group by DbMainId_Detail) t on t.DbMainId_Detail = h.DbMain_ID;

-- V_Yw_ScPlanHead: production plan heads with the planned quantity; plans are never approved.
create view V_Yw_ScPlanHead as
select h.ScHead_ID, h.Sc_AutoNum, h.Sc_Date, h.Operation, h.Bz_ScHead, h.ScFlag,
       coalesce(t.TNum, 0) as TNum,
       case when h.ScFlag = 1 then '完成' else '待审核' end as State
from Yw_ScPlanHead h
left join (select ScMain_Id, sum(ScNum) as TNum
           from Yw_ScPlanDetail
           group by ScMain_Id) t on t.ScMain_Id = h.ScHead_ID;
