-- Demo data set: a small bakery that buys raw materials and agency goods, bakes, transfers and sells.
-- Runs unchanged on SQLite and PostgreSQL after schema.sql and install.sql (rules: schema/README.md).
-- Every document below is stored unapproved and the stock ledger stays empty. The init command then
-- approves the documents listed here, in this order, through the ledger service, so that the ledger,
-- the allocation rows and the approval columns agree:
-- approve: purchase 1
-- approve: purchase 2
-- approve: purchase 3
-- approve: purchase 4
-- approve: production 5
-- approve: transfer 1
-- approve: transfer 2
-- approve: sales 1
-- approve: sales 2
-- Sales documents left unapproved still need their batch allocation (as a first save makes it),
-- after the approvals above:
-- allocate: sales 3
-- Left unapproved: purchase 6, production 7, transfer 3, sales 3; production plans have no approval.
-- Ids: rows of tables that install.sql fills too (Jb_GoodsType, APP_OptionItem) start at 101.

-- Company data
update APP_PuFlag set PuValue='示范烘焙食品有限公司' where Fz_Flag='帐套用户资料' and PuFlag='公司名称';
update APP_PuFlag set PuValue='广州市天河区示范大道88号' where Fz_Flag='帐套用户资料' and PuFlag='公司地址';
update APP_PuFlag set PuValue='020-55500000' where Fz_Flag='帐套用户资料' and PuFlag='联系电话';
update APP_PuFlag set PuValue='020-55500001' where Fz_Flag='帐套用户资料' and PuFlag='传真号码';
update APP_PuFlag set PuValue='info@demo-bakery.example.com' where Fz_Flag='帐套用户资料' and PuFlag='电子邮箱';
update APP_PuFlag set PuValue='www.demo-bakery.example.com' where Fz_Flag='帐套用户资料' and PuFlag='网页地址';
update APP_PuFlag set PuValue='示范烘焙食品有限公司' where Fz_Flag='帐套用户资料' and PuFlag='单据表头名称';

-- Option items for the demo staff and batches
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 101,OptionList_ID,'张伟','',2 from APP_OptionList where OptionList_Name='经办人';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 102,OptionList_ID,'李娜','',3 from APP_OptionList where OptionList_Name='经办人';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 103,OptionList_ID,'王强','',4 from APP_OptionList where OptionList_Name='经办人';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 104,OptionList_ID,'陈静','',5 from APP_OptionList where OptionList_Name='经办人';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 105,OptionList_ID,'20260105','',1 from APP_OptionList where OptionList_Name='批次';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 106,OptionList_ID,'20260106','',2 from APP_OptionList where OptionList_Name='批次';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 107,OptionList_ID,'20260115','',3 from APP_OptionList where OptionList_Name='批次';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 108,OptionList_ID,'SC20260108','',4 from APP_OptionList where OptionList_Name='批次';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 109,OptionList_ID,'SC20260116','',5 from APP_OptionList where OptionList_Name='批次';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 110,OptionList_ID,'李娜','默认',1 from APP_OptionList where OptionList_Name='销售员';
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) select 111,OptionList_ID,'陈静','',2 from APP_OptionList where OptionList_Name='销售员';

-- Goods types below the three category roots of install.sql
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(101,1,'粉类','面粉等粉类原料',1,'原材料信息','YL',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(102,1,'糖类','砂糖等糖类原料',2,'原材料信息','YL',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(103,1,'乳品蛋类','黄油、鸡蛋等冷藏原料',3,'原材料信息','YL',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(104,2,'饮料','瓶装饮料',1,'代理商品信息','DL',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(105,2,'咖啡茶叶','咖啡豆和茶包',2,'代理商品信息','DL',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(106,3,'饼干','饼干类成品',1,'生产成品信息','CP',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(107,3,'蛋糕','蛋糕类成品',2,'生产成品信息','CP',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(108,3,'面包点心','面包和点心',3,'生产成品信息','CP',0);
update Jb_GoodsType set ObjLastNo=4 where MeId=1;
update Jb_GoodsType set ObjLastNo=3 where MeId=2;
update Jb_GoodsType set ObjLastNo=3 where MeId=3;

-- Goods: raw materials (GoodsType 0), agency goods (2), finished products (1).
-- Unit is the stock unit; one Unit holds Unit2_Num of Unit2.
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(1,101,0,'YL0001','高筋面粉','Bread Flour','25公斤/袋','袋','公斤',25,95,0,3.8,10,200,'干燥处存放','华丰面粉厂',1,0.6,0.4,0.15);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(2,102,0,'YL0002','白砂糖','White Sugar','50公斤/袋','袋','公斤',50,240,0,4.8,5,100,'','甜源糖业有限公司',1,0.8,0.5,0.2);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(3,103,0,'YL0003','无盐黄油','Unsalted Butter','10公斤/箱','箱','公斤',10,480,0,48,5,60,'冷藏保存','绿野乳业有限公司',1,0.4,0.3,0.2);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(4,103,0,'YL0004','鲜鸡蛋','Fresh Eggs','360个/箱','箱','个',360,300,0,0.83,3,30,'冷藏保存','绿野乳业有限公司',1,0.6,0.4,0.4);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(5,104,2,'DL0001','天然矿泉水','Mineral Water','550毫升×24瓶','箱','瓶',24,24,36,1.5,20,500,'','',1,0.4,0.27,0.22);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(6,105,2,'DL0002','阿拉比卡咖啡豆','Arabica Coffee Beans','1公斤/包','包','克',1000,120,168,0.168,10,100,'避光保存','',1,0.25,0.12,0.08);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(7,105,2,'DL0003','绿茶茶包','Green Tea Bags','100包/盒','盒','包',100,35,52,0.52,80,300,'','',1,0.2,0.12,0.1);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(8,106,1,'CP0001','黄油曲奇饼干','Butter Cookies','500克/盒','盒','片',40,0,45,1.2,50,1000,'','',1,0.22,0.16,0.08);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(9,107,1,'CP0002','原味戚风蛋糕','Chiffon Cake','8寸','个','块',8,0,88,11,10,200,'冷藏保存，保质期7天','',1,0.25,0.25,0.12);
insert into Jb_Goods(Goods_Id,TypeId_Goods,GoodsType,GoodsNo,GoodsName,GoodsName_E,Depart,Unit,Unit2,Unit2_Num,LastIn_Price,LastSa_Price,Unit2_Price,Bot_Num,Top_Num,Remark_Goods,DefaultClient,UseFlag,G_Length,G_Width,G_Height) values(10,108,1,'CP0003','蔓越莓司康','Cranberry Scones','6个/袋','袋','个',6,0,36,6,20,300,'新品','',1,0.2,0.15,0.06);

-- Bills of materials: quantity of the raw material's second unit per one product
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(1,8,1,0.25,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(2,8,2,0.1,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(3,8,3,0.12,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(4,8,4,2,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(5,9,1,0.15,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(6,9,2,0.12,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(7,9,3,0.03,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(8,9,4,6,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(9,10,1,0.3,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(10,10,2,0.06,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(11,10,3,0.1,'');
insert into Jb_GoodsBom(gBom_Id,GoodsId_Cp_Bom,GoodsId_Yl_Bom,UseNum,BomRemark) values(12,10,4,1,'');

-- Quantity-band sales prices
insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) values(1,8,1,49,45);
insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) values(2,8,50,199,42);
insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) values(3,8,200,99999,39);
insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) values(4,9,1,19,88);
insert into Jb_Goods_SaPrice(GoodsSaPirce_Id,GoodsId_SaPrice,SaNum_Min,SaNum_Max,SaPrice) values(5,9,20,99999,80);

-- Price history
insert into Jb_Goods_PriceChange(PriceChange_Id,GoodsId_PriceChange,InPrice,SaPrice,Unit2Price,ChangeDate,ChangeJbr,PcRemark) values(1,5,22,34,1.4,'2025-10-08 00:00:00','系统管理员','首次定价');
insert into Jb_Goods_PriceChange(PriceChange_Id,GoodsId_PriceChange,InPrice,SaPrice,Unit2Price,ChangeDate,ChangeJbr,PcRemark) values(2,5,24,36,1.5,'2026-01-02 00:00:00','系统管理员','供应商调价');
insert into Jb_Goods_PriceChange(PriceChange_Id,GoodsId_PriceChange,InPrice,SaPrice,Unit2Price,ChangeDate,ChangeJbr,PcRemark) values(3,8,0,45,1.2,'2026-01-02 00:00:00','系统管理员','年初定价');

-- Customers (ClientType 0)
insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName,SortName,Address,PostCode,TelNo,Fax_NO,Persion,Per_TelNo,EMail,Bank,AccNo,Regional,Area,cType,PayType_Default,SendAddr,PostCode_Send,cRemark) values(1,0,'KH0001','鲜味坊超市','XianWeiFang Supermarket','广州市天河区示范路18号','510630','020-55501001','020-55501002','刘洋','13800000001','purchase@xwf.example.com','示范银行天河支行','6222000000000001','天河区','华南','商超','银行转账','广州市天河区示范路18号收货部','510630','月结客户');
insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName,SortName,Address,PostCode,TelNo,Fax_NO,Persion,Per_TelNo,EMail,Bank,AccNo,Regional,Area,cType,PayType_Default,SendAddr,PostCode_Send,cRemark) values(2,0,'KH0002','晨光咖啡馆','Morning Light Cafe','广州市越秀区示范街6号','510030','020-55501011','','周敏','13800000002','hello@morninglight.example.com','','','越秀区','华南','餐饮','现金','','','');
insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName,SortName,Address,PostCode,TelNo,Fax_NO,Persion,Per_TelNo,EMail,Bank,AccNo,Regional,Area,cType,PayType_Default,SendAddr,PostCode_Send,cRemark) values(3,0,'KH0003','东湖酒店','East Lake Hotel','佛山市禅城区东湖路1号','528000','0757-55501021','0757-55501022','黄磊','13800000003','fb@eastlake.example.com','示范银行禅城支行','6222000000000003','禅城区','华南','酒店','银行转账','佛山市禅城区东湖路1号后门仓库','528000','周末加单较多');
-- Suppliers (ClientType 1)
insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName,SortName,Address,PostCode,TelNo,Fax_NO,Persion,Per_TelNo,EMail,Bank,AccNo,Regional,Area,cType,PayType_Default,SendAddr,PostCode_Send,cRemark) values(4,1,'GYS0001','华丰面粉厂','Huafeng Flour Mill','东莞市示范工业区3号','523000','0769-55503001','0769-55503002','孙涛','13900000011','sales@huafeng.example.com','示范银行东莞支行','6222000000000011','东莞市','华南','粮油','银行转账','','','');
insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName,SortName,Address,PostCode,TelNo,Fax_NO,Persion,Per_TelNo,EMail,Bank,AccNo,Regional,Area,cType,PayType_Default,SendAddr,PostCode_Send,cRemark) values(5,1,'GYS0002','甜源糖业有限公司','Tianyuan Sugar Co.','南宁市示范大道9号','530000','0771-55503011','','吴芳','13900000012','order@tianyuan.example.com','示范银行南宁支行','6222000000000012','南宁市','华南','糖业','银行转账','','','');
insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName,SortName,Address,PostCode,TelNo,Fax_NO,Persion,Per_TelNo,EMail,Bank,AccNo,Regional,Area,cType,PayType_Default,SendAddr,PostCode_Send,cRemark) values(6,1,'GYS0003','绿野乳业有限公司','Lvye Dairy Ltd.','广州市从化区示范农场','510900','020-55503021','','郑凯','13900000013','dairy@lvye.example.com','','','从化区','华南','乳品','现金','','','冷链配送');
insert into Jb_Client(Client_Id,ClientType,ClientNo,ClientName,SortName,Address,PostCode,TelNo,Fax_NO,Persion,Per_TelNo,EMail,Bank,AccNo,Regional,Area,cType,PayType_Default,SendAddr,PostCode_Send,cRemark) values(7,1,'GYS0004','清泉饮品贸易公司','Qingquan Beverage Trading','广州市海珠区示范路66号','510220','020-55503031','020-55503032','何静','13900000014','trade@qingquan.example.com','示范银行海珠支行','6222000000000014','海珠区','华南','饮品','银行转账','','','代理矿泉水、咖啡豆和茶包');

-- Staff
insert into Jb_Staff(Staff_Id,ZgNo,Department,ZgName,ZgName_E,Xb,Sfzhm,Cs_Date,Lxdz,PostCode,Lxdh,Zw,Work_Date,Jbgz,AccountNo,ResidencePermit,ValidUntil,NiNumber,ZgRemark,UseSate) values(1,'YG0001','生产部','张伟','Zhang Wei','男','','1988-03-15','广州市白云区示范街1号','510400','13900000001','生产主管','2020-03-01',4500,'6222000000001001','','','','',1);
insert into Jb_Staff(Staff_Id,ZgNo,Department,ZgName,ZgName_E,Xb,Sfzhm,Cs_Date,Lxdz,PostCode,Lxdh,Zw,Work_Date,Jbgz,AccountNo,ResidencePermit,ValidUntil,NiNumber,ZgRemark,UseSate) values(2,'YG0002','销售部','李娜','Li Na','女','','1992-07-08','广州市天河区示范街2号','510630','13900000002','销售经理','2021-05-10',5000,'6222000000001002','','','','',1);
insert into Jb_Staff(Staff_Id,ZgNo,Department,ZgName,ZgName_E,Xb,Sfzhm,Cs_Date,Lxdz,PostCode,Lxdh,Zw,Work_Date,Jbgz,AccountNo,ResidencePermit,ValidUntil,NiNumber,ZgRemark,UseSate) values(3,'YG0003','仓储部','王强','Wang Qiang','男','','1985-11-21','广州市白云区示范街3号','510400','13900000003','仓库管理员','2019-09-01',3800,'6222000000001003','','','','',1);
insert into Jb_Staff(Staff_Id,ZgNo,Department,ZgName,ZgName_E,Xb,Sfzhm,Cs_Date,Lxdz,PostCode,Lxdh,Zw,Work_Date,Jbgz,AccountNo,ResidencePermit,ValidUntil,NiNumber,ZgRemark,UseSate) values(4,'YG0004','生产部','陈静','Chen Jing','女','','1995-02-14','广州市白云区示范街4号','510400','13900000004','烘焙师','2022-02-20',4200,'6222000000001004','','','','计件加班',1);

-- Warehouses
insert into Jb_Posi(Posi_Id,PosiNo,PosiName,pTelNo,pFzr,Remark_Staff) values(1,'CK001','原料仓','020-55502001','王强','原材料和生产入库');
insert into Jb_Posi(Posi_Id,PosiNo,PosiName,pTelNo,pFzr,Remark_Staff) values(2,'CK002','成品仓','020-55502002','王强','成品发货');
insert into Jb_Posi(Posi_Id,PosiNo,PosiName,pTelNo,pFzr,Remark_Staff) values(3,'CK003','门市仓','020-55502003','李娜','门市和代理商品');

-- Wages
insert into Jb_Wages(Wages_Id,SatffId_Wages,Work_Date,Time_B,Time_E,Xx_Hour,Hr_Num,Gz_Hr,Jj_Num,Gz_Jj,Jbgz,Tcgz,Operation,Remark_Wages) values(1,1,'2026-01-08 00:00:00','08:00:00','18:00:00',1,10,15,0,0.3,4500,0,'系统管理员','');
insert into Jb_Wages(Wages_Id,SatffId_Wages,Work_Date,Time_B,Time_E,Xx_Hour,Hr_Num,Gz_Hr,Jj_Num,Gz_Jj,Jbgz,Tcgz,Operation,Remark_Wages) values(2,4,'2026-01-08 00:00:00','08:00:00','17:30:00',1,9.5,12,0,0.3,4200,0,'系统管理员','');
insert into Jb_Wages(Wages_Id,SatffId_Wages,Work_Date,Time_B,Time_E,Xx_Hour,Hr_Num,Gz_Hr,Jj_Num,Gz_Jj,Jbgz,Tcgz,Operation,Remark_Wages) values(3,4,'2026-01-16 00:00:00','08:30:00','17:00:00',1,8.5,12,120,0.3,4200,0,'系统管理员','司康试产计件');

-- Purchases (Yw_Type 0 raw materials, 2 agency goods) and production receipts (Yw_Type 1, ClientId -1), all unapproved
insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,Yw_Type,ClientId,PosiId_In,Operation,PayType,FpNo,Bz_InHead,InFlag,Shr,sh_date) values(1,'YL202601050001','2026-01-05 00:00:00',0,4,1,'系统管理员','银行转账','HF20260105','一月面粉备货',0,'',NULL);
insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,Yw_Type,ClientId,PosiId_In,Operation,PayType,FpNo,Bz_InHead,InFlag,Shr,sh_date) values(2,'YL202601050002','2026-01-05 00:00:00',0,5,1,'系统管理员','银行转账','TY20260105','',0,'',NULL);
insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,Yw_Type,ClientId,PosiId_In,Operation,PayType,FpNo,Bz_InHead,InFlag,Shr,sh_date) values(3,'YL202601060001','2026-01-06 00:00:00',0,6,1,'系统管理员','现金','','冷链到货',0,'',NULL);
insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,Yw_Type,ClientId,PosiId_In,Operation,PayType,FpNo,Bz_InHead,InFlag,Shr,sh_date) values(4,'DL202601060001','2026-01-06 00:00:00',2,7,3,'系统管理员','银行转账','QQ20260106','门市代理商品',0,'',NULL);
insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,Yw_Type,ClientId,PosiId_In,Operation,PayType,FpNo,Bz_InHead,InFlag,Shr,sh_date) values(5,'RK202601080001','2026-01-08 00:00:00',1,-1,1,'系统管理员','','','第一批曲奇和蛋糕',0,'',NULL);
insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,Yw_Type,ClientId,PosiId_In,Operation,PayType,FpNo,Bz_InHead,InFlag,Shr,sh_date) values(6,'YL202601150001','2026-01-15 00:00:00',0,4,1,'系统管理员','银行转账','HF20260115','面粉补货',0,'',NULL);
insert into Yw_InHead(InHead_ID,In_AutoNum,In_Date,Yw_Type,ClientId,PosiId_In,Operation,PayType,FpNo,Bz_InHead,InFlag,Shr,sh_date) values(7,'RK202601160001','2026-01-16 00:00:00',1,-1,1,'系统管理员','','','司康试产',0,'',NULL);

insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(1,1,1,'20260105','2026-07-05 00:00:00',40,95,'A-01','');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(2,2,2,'20260105','2027-01-05 00:00:00',20,240,'A-02','');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(3,3,3,'20260106','2026-04-06 00:00:00',30,480,'B-01','冷藏');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(4,3,4,'20260106','2026-02-06 00:00:00',10,300,'B-02','冷藏');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(5,4,5,'20260106','2027-01-06 00:00:00',100,24,'C-01','');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(6,4,6,'20260106','2026-12-31 00:00:00',40,120,'C-02','');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(7,4,7,'20260106','2027-06-30 00:00:00',60,35,'C-03','');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(8,5,8,'SC20260108','2026-03-08 00:00:00',200,0,'','');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(9,5,9,'SC20260108','2026-01-15 00:00:00',50,0,'','');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(10,6,1,'20260115','2026-07-15 00:00:00',20,96,'A-01','');
insert into Yw_InDetail(InDetail_Id,InMain_Id,GoodsId_In,InPc,Yx_date,InNum,In_Price,Posi,ReMark) values(11,7,10,'SC20260116','2026-01-26 00:00:00',60,0,'','');

-- Transfers, all unapproved
insert into Yw_DbMain(DbMain_ID,Db_AutoNo,Db_Date,PosiId_Out,PosiId_In,Yw_Type,Operation,Remark_Db,DbState,Shr,sh_date) values(1,'DB202601090001','2026-01-09 00:00:00',1,2,0,'系统管理员','成品转入成品仓',0,'',NULL);
insert into Yw_DbMain(DbMain_ID,Db_AutoNo,Db_Date,PosiId_Out,PosiId_In,Yw_Type,Operation,Remark_Db,DbState,Shr,sh_date) values(2,'DB202601100001','2026-01-10 00:00:00',2,3,0,'系统管理员','门市补货',0,'',NULL);
insert into Yw_DbMain(DbMain_ID,Db_AutoNo,Db_Date,PosiId_Out,PosiId_In,Yw_Type,Operation,Remark_Db,DbState,Shr,sh_date) values(3,'DB202601160001','2026-01-16 00:00:00',2,3,0,'系统管理员','门市补货',0,'',NULL);

insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,GoodsPc_Db,DbNum,ReMark_DbDetail) values(1,1,8,'SC20260108',150,'');
insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,GoodsPc_Db,DbNum,ReMark_DbDetail) values(2,1,9,'SC20260108',40,'');
insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,GoodsPc_Db,DbNum,ReMark_DbDetail) values(3,2,8,'SC20260108',30,'');
insert into Yw_DbDetail(DbDetail_Id,DbMainId_Detail,GoodsId_Db,GoodsPc_Db,DbNum,ReMark_DbDetail) values(4,3,9,'SC20260108',5,'');

-- Sales, all unapproved; document 2 is already paid
insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,Send_Date,ClientId,PosiId_Sa,Yw_Type,Operation,PayType,FpNo,Bz_SaHead,Currency_Code,Exchange_Rate,PayDate_Num,DisCount,SaFlag,Shr,sh_date,Price_Ys,SkFlag,SkFs,Sk_Date) values(1,'XS202601120001','2026-01-12 00:00:00','2026-01-13 00:00:00',1,2,0,'系统管理员','银行转账','INV2026010001','超市一月订货','￡',1,30,1,0,'',NULL,0,0,'',NULL);
insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,Send_Date,ClientId,PosiId_Sa,Yw_Type,Operation,PayType,FpNo,Bz_SaHead,Currency_Code,Exchange_Rate,PayDate_Num,DisCount,SaFlag,Shr,sh_date,Price_Ys,SkFlag,SkFs,Sk_Date) values(2,'XS202601130001','2026-01-13 00:00:00','2026-01-13 00:00:00',2,3,0,'系统管理员','现金','INV2026010002','门市自提','￡',1,0,0.95,0,'',NULL,2707.5,1,'现金','2026-01-13 00:00:00');
insert into Yw_SaHead(SaHead_Id,Sa_AutoNum,Sa_Date,Send_Date,ClientId,PosiId_Sa,Yw_Type,Operation,PayType,FpNo,Bz_SaHead,Currency_Code,Exchange_Rate,PayDate_Num,DisCount,SaFlag,Shr,sh_date,Price_Ys,SkFlag,SkFs,Sk_Date) values(3,'XS202601150001','2026-01-15 00:00:00','2026-01-17 00:00:00',3,2,0,'系统管理员','银行转账','INV2026010003','酒店周末订货','￡',1,15,1,0,'',NULL,0,0,'',NULL);

insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,Sa_Price_Kd,DisCount_Detail,TIn_Price,ReMark) values(1,1,8,'',60,42,42,1,0,'');
insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,Sa_Price_Kd,DisCount_Detail,TIn_Price,ReMark) values(2,1,9,'',20,80,80,1,0,'');
insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,Sa_Price_Kd,DisCount_Detail,TIn_Price,ReMark) values(3,2,6,'',10,168,168,1,0,'');
insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,Sa_Price_Kd,DisCount_Detail,TIn_Price,ReMark) values(4,2,5,'',20,36,36,1,0,'');
insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,Sa_Price_Kd,DisCount_Detail,TIn_Price,ReMark) values(5,2,8,'',10,45,45,1,0,'');
insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,Sa_Price_Kd,DisCount_Detail,TIn_Price,ReMark) values(6,3,9,'',10,88,88,1,0,'');
insert into Yw_SaDetail(SaDetail_Id,SaMain_Id,GoodsId_Sa,SaPc,SaNum,Sa_Price,Sa_Price_Kd,DisCount_Detail,TIn_Price,ReMark) values(7,3,8,'',40,45,45,0.95,0,'老客户九五折');

-- Production plans (no approval)
insert into Yw_ScPlanHead(ScHead_ID,Sc_AutoNum,Sc_Date,Operation,Bz_ScHead,ScFlag) values(1,'JH202601070001','2026-01-07 00:00:00','系统管理员','一月第一批生产',0);
insert into Yw_ScPlanHead(ScHead_ID,Sc_AutoNum,Sc_Date,Operation,Bz_ScHead,ScFlag) values(2,'JH202601140001','2026-01-14 00:00:00','系统管理员','司康新品试产',0);

insert into Yw_ScPlanDetail(ScDetail_Id,ScMain_Id,GoodsId_Sc,ScPc,ScNum,ReMark) values(1,1,8,'SC20260108',200,'');
insert into Yw_ScPlanDetail(ScDetail_Id,ScMain_Id,GoodsId_Sc,ScPc,ScNum,ReMark) values(2,1,9,'SC20260108',50,'');
insert into Yw_ScPlanDetail(ScDetail_Id,ScMain_Id,GoodsId_Sc,ScPc,ScNum,ReMark) values(3,2,10,'SC20260116',60,'试产');

-- Numbering rules continue after the demo numbers
update APP_Numbering set LastNumber=1, ResetDate='2026-01-15 00:00:00', LastDate='2026-01-15 00:00:00' where Numbering_Flag='XSD';
update APP_Numbering set LastNumber=3, ResetDate='2026-01-01 00:00:00', LastDate='2026-01-15 00:00:00' where Numbering_Flag='IMVNO';
update APP_Numbering set LastNumber=1, ResetDate='2026-01-15 00:00:00', LastDate='2026-01-15 00:00:00' where Numbering_Flag='YLJH';
update APP_Numbering set LastNumber=1, ResetDate='2026-01-06 00:00:00', LastDate='2026-01-06 00:00:00' where Numbering_Flag='DLJH';
update APP_Numbering set LastNumber=1, ResetDate='2026-01-16 00:00:00', LastDate='2026-01-16 00:00:00' where Numbering_Flag='SCRK';
update APP_Numbering set LastNumber=1, ResetDate='2026-01-16 00:00:00', LastDate='2026-01-16 00:00:00' where Numbering_Flag='DBD';
update APP_Numbering set LastNumber=1, ResetDate='2026-01-14 00:00:00', LastDate='2026-01-14 00:00:00' where Numbering_Flag='SCJH';
update APP_Numbering set LastNumber=3, LastDate='2026-01-05 00:00:00' where Numbering_Flag='KHBH';
update APP_Numbering set LastNumber=4, LastDate='2026-01-05 00:00:00' where Numbering_Flag='GYSBH';
update APP_Numbering set LastNumber=4, LastDate='2026-01-05 00:00:00' where Numbering_Flag='YGBH';
update APP_Numbering set LastNumber=3, LastDate='2026-01-05 00:00:00' where Numbering_Flag='CKBH';
