-- Installation data. Runs unchanged on SQLite and PostgreSQL after schema.sql (rules: schema/README.md).
-- Never insert into APP_SysId: the program seeds its counters from max(id)+1.

-- The system
insert into APP_SoftAbout(SoftName,SoftFlag,Zx_Flag) values('进销存管理系统','VnSoft',0);

-- Built-in administrator role and user (negative ids: cannot be edited or deleted).
-- The password stays empty here: the init command stores its argon2id hash.
insert into APP_Role(ROLE_ID,ROLE_NAME,RoleOrder,REMARK,SYS_FLAG) values(-1,'系统管理员',0,'系统内置角色，拥有全部模块和权限','VnSoft');
insert into APP_User(User_Id,UserName,TureName,UserPassword,RoleId_User,ImeName,MySkinId,DepartmentId_User,UserOrder,uRemakr) values(-1,'admin','系统管理员','',-1,'',3,0,0,'系统内置管理员');

-- Navigation catalogue (ItemType 0). Groups have ItemSection NULL; items name their group and carry their icon number.
-- No group may be named like another section of Config/SYS_HQ.ini.
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(1,1,0,'进销存业务',NULL,NULL,1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(2,2,0,'商品资料',NULL,NULL,1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(3,3,0,'基础资料',NULL,NULL,1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(4,4,0,'库存查询',NULL,NULL,1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(5,5,0,'查询提醒',NULL,NULL,1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(6,6,0,'系统维护',NULL,NULL,1);

insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(7,1,0,'原料进货管理','进销存业务','0',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(8,2,0,'代理产品进货管理','进销存业务','1',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(9,3,0,'生产入库管理','进销存业务','2',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(10,4,0,'销售管理','进销存业务','3',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(11,5,0,'调拨管理','进销存业务','4',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(12,6,0,'生产计划管理','进销存业务','5',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(13,7,0,'POS销售管理','进销存业务','6',1);

insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(14,1,0,'原材料信息','商品资料','7',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(15,2,0,'代理商品信息','商品资料','8',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(16,3,0,'生产成品信息','商品资料','9',1);

insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(17,1,0,'客户信息','基础资料','10',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(18,2,0,'供应商信息','基础资料','11',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(19,3,0,'员工资料','基础资料','12',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(20,4,0,'仓库信息','基础资料','13',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(21,5,0,'工资管理','基础资料','14',1);

insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(22,1,0,'库存管理','库存查询','15',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(23,2,0,'库存管理(分批)','库存查询','16',1);

insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(24,1,0,'通用查询管理','查询提醒','17',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(25,2,0,'多类型资料提醒管理','查询提醒','18',1);

insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(26,1,0,'系统管理','系统维护','19',1);
insert into APP_SysParameter(pId,iXh,ItemType,ItemName,ItemSection,ItemValue,UseFlag) values(27,2,0,'通用模板管理','系统维护','20',1);

-- Rights: module caption + '_' + tool bar button caption, as the module's right registration writes them.
-- RightType must be the ItemName of a catalogue item, or the next registration deletes the right.
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(1,'VnSoft','原料进货管理','原料进货管理_新增','原料进货管理_新增');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(2,'VnSoft','原料进货管理','原料进货管理_修改','原料进货管理_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(3,'VnSoft','原料进货管理','原料进货管理_删除','原料进货管理_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(4,'VnSoft','原料进货管理','原料进货管理_审核','原料进货管理_审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(5,'VnSoft','原料进货管理','原料进货管理_反审核','原料进货管理_反审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(6,'VnSoft','原料进货管理','原料进货管理_明细资料查询','原料进货管理_明细资料查询');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(7,'VnSoft','原料进货管理','原料进货管理_打印','原料进货管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(8,'VnSoft','原料进货管理','原料进货管理_导出','原料进货管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(9,'VnSoft','原料进货管理','原料进货管理_刷新','原料进货管理_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(10,'VnSoft','代理产品进货管理','代理产品进货管理_新增','代理产品进货管理_新增');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(11,'VnSoft','代理产品进货管理','代理产品进货管理_修改','代理产品进货管理_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(12,'VnSoft','代理产品进货管理','代理产品进货管理_删除','代理产品进货管理_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(13,'VnSoft','代理产品进货管理','代理产品进货管理_审核','代理产品进货管理_审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(14,'VnSoft','代理产品进货管理','代理产品进货管理_反审核','代理产品进货管理_反审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(15,'VnSoft','代理产品进货管理','代理产品进货管理_明细资料查询','代理产品进货管理_明细资料查询');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(16,'VnSoft','代理产品进货管理','代理产品进货管理_打印','代理产品进货管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(17,'VnSoft','代理产品进货管理','代理产品进货管理_导出','代理产品进货管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(18,'VnSoft','代理产品进货管理','代理产品进货管理_刷新','代理产品进货管理_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(19,'VnSoft','生产入库管理','生产入库管理_新增','生产入库管理_新增');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(20,'VnSoft','生产入库管理','生产入库管理_修改','生产入库管理_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(21,'VnSoft','生产入库管理','生产入库管理_删除','生产入库管理_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(22,'VnSoft','生产入库管理','生产入库管理_审核','生产入库管理_审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(23,'VnSoft','生产入库管理','生产入库管理_反审核','生产入库管理_反审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(24,'VnSoft','生产入库管理','生产入库管理_明细资料查询','生产入库管理_明细资料查询');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(25,'VnSoft','生产入库管理','生产入库管理_打印','生产入库管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(26,'VnSoft','生产入库管理','生产入库管理_导出','生产入库管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(27,'VnSoft','生产入库管理','生产入库管理_刷新','生产入库管理_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(28,'VnSoft','销售管理','销售管理_新增','销售管理_新增');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(29,'VnSoft','销售管理','销售管理_修改','销售管理_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(30,'VnSoft','销售管理','销售管理_删除','销售管理_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(31,'VnSoft','销售管理','销售管理_审核','销售管理_审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(32,'VnSoft','销售管理','销售管理_反审核','销售管理_反审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(33,'VnSoft','销售管理','销售管理_批次信息','销售管理_批次信息');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(34,'VnSoft','销售管理','销售管理_付款','销售管理_付款');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(35,'VnSoft','销售管理','销售管理_明细资料查询','销售管理_明细资料查询');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(36,'VnSoft','销售管理','销售管理_销售批次查询','销售管理_销售批次查询');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(37,'VnSoft','销售管理','销售管理_打印','销售管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(38,'VnSoft','销售管理','销售管理_导出','销售管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(39,'VnSoft','销售管理','销售管理_刷新','销售管理_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(40,'VnSoft','调拨管理','调拨管理_新增','调拨管理_新增');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(41,'VnSoft','调拨管理','调拨管理_修改','调拨管理_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(42,'VnSoft','调拨管理','调拨管理_删除','调拨管理_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(43,'VnSoft','调拨管理','调拨管理_审核','调拨管理_审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(44,'VnSoft','调拨管理','调拨管理_反审核','调拨管理_反审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(45,'VnSoft','调拨管理','调拨管理_明细资料查询','调拨管理_明细资料查询');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(46,'VnSoft','调拨管理','调拨管理_打印','调拨管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(47,'VnSoft','调拨管理','调拨管理_导出','调拨管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(48,'VnSoft','调拨管理','调拨管理_刷新','调拨管理_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(49,'VnSoft','生产计划管理','生产计划管理_新增','生产计划管理_新增');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(50,'VnSoft','生产计划管理','生产计划管理_修改','生产计划管理_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(51,'VnSoft','生产计划管理','生产计划管理_删除','生产计划管理_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(52,'VnSoft','生产计划管理','生产计划管理_打印','生产计划管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(53,'VnSoft','生产计划管理','生产计划管理_导出','生产计划管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(54,'VnSoft','生产计划管理','生产计划管理_刷新','生产计划管理_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(55,'VnSoft','原材料信息','原材料信息_增加','原材料信息_增加');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(56,'VnSoft','原材料信息','原材料信息_修改','原材料信息_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(57,'VnSoft','原材料信息','原材料信息_删除','原材料信息_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(58,'VnSoft','原材料信息','原材料信息_价格变动管理','原材料信息_价格变动管理');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(59,'VnSoft','原材料信息','原材料信息_货品图档','原材料信息_货品图档');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(60,'VnSoft','原材料信息','原材料信息_打印','原材料信息_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(61,'VnSoft','原材料信息','原材料信息_导出','原材料信息_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(62,'VnSoft','原材料信息','原材料信息_刷新','原材料信息_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(63,'VnSoft','代理商品信息','代理商品信息_增加','代理商品信息_增加');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(64,'VnSoft','代理商品信息','代理商品信息_修改','代理商品信息_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(65,'VnSoft','代理商品信息','代理商品信息_删除','代理商品信息_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(66,'VnSoft','代理商品信息','代理商品信息_价格变动管理','代理商品信息_价格变动管理');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(67,'VnSoft','代理商品信息','代理商品信息_货品图档','代理商品信息_货品图档');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(68,'VnSoft','代理商品信息','代理商品信息_打印','代理商品信息_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(69,'VnSoft','代理商品信息','代理商品信息_导出','代理商品信息_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(70,'VnSoft','代理商品信息','代理商品信息_刷新','代理商品信息_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(71,'VnSoft','生产成品信息','生产成品信息_增加','生产成品信息_增加');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(72,'VnSoft','生产成品信息','生产成品信息_修改','生产成品信息_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(73,'VnSoft','生产成品信息','生产成品信息_删除','生产成品信息_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(74,'VnSoft','生产成品信息','生产成品信息_价格变动管理','生产成品信息_价格变动管理');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(75,'VnSoft','生产成品信息','生产成品信息_BOM设置','生产成品信息_BOM设置');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(76,'VnSoft','生产成品信息','生产成品信息_折扣管理','生产成品信息_折扣管理');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(77,'VnSoft','生产成品信息','生产成品信息_货品图档','生产成品信息_货品图档');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(78,'VnSoft','生产成品信息','生产成品信息_打印','生产成品信息_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(79,'VnSoft','生产成品信息','生产成品信息_导出','生产成品信息_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(80,'VnSoft','生产成品信息','生产成品信息_刷新','生产成品信息_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(81,'VnSoft','客户信息','客户信息_增加','客户信息_增加');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(82,'VnSoft','客户信息','客户信息_修改','客户信息_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(83,'VnSoft','客户信息','客户信息_删除','客户信息_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(84,'VnSoft','客户信息','客户信息_详细资料','客户信息_详细资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(85,'VnSoft','客户信息','客户信息_历史往来资料','客户信息_历史往来资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(86,'VnSoft','客户信息','客户信息_打印','客户信息_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(87,'VnSoft','客户信息','客户信息_导出','客户信息_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(88,'VnSoft','客户信息','客户信息_刷新','客户信息_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(89,'VnSoft','供应商信息','供应商信息_增加','供应商信息_增加');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(90,'VnSoft','供应商信息','供应商信息_修改','供应商信息_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(91,'VnSoft','供应商信息','供应商信息_删除','供应商信息_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(92,'VnSoft','供应商信息','供应商信息_详细资料','供应商信息_详细资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(93,'VnSoft','供应商信息','供应商信息_历史往来资料','供应商信息_历史往来资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(94,'VnSoft','供应商信息','供应商信息_打印','供应商信息_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(95,'VnSoft','供应商信息','供应商信息_导出','供应商信息_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(96,'VnSoft','供应商信息','供应商信息_刷新','供应商信息_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(97,'VnSoft','员工资料','员工资料_增加','员工资料_增加');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(98,'VnSoft','员工资料','员工资料_修改','员工资料_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(99,'VnSoft','员工资料','员工资料_删除','员工资料_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(100,'VnSoft','员工资料','员工资料_详细资料','员工资料_详细资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(101,'VnSoft','员工资料','员工资料_打印','员工资料_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(102,'VnSoft','员工资料','员工资料_导出','员工资料_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(103,'VnSoft','员工资料','员工资料_刷新','员工资料_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(104,'VnSoft','仓库信息','仓库信息_增加','仓库信息_增加');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(105,'VnSoft','仓库信息','仓库信息_修改','仓库信息_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(106,'VnSoft','仓库信息','仓库信息_删除','仓库信息_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(107,'VnSoft','仓库信息','仓库信息_详细资料','仓库信息_详细资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(108,'VnSoft','仓库信息','仓库信息_历史往来资料','仓库信息_历史往来资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(109,'VnSoft','仓库信息','仓库信息_打印','仓库信息_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(110,'VnSoft','仓库信息','仓库信息_导出','仓库信息_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(111,'VnSoft','仓库信息','仓库信息_刷新','仓库信息_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(112,'VnSoft','工资管理','工资管理_增加','工资管理_增加');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(113,'VnSoft','工资管理','工资管理_修改','工资管理_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(114,'VnSoft','工资管理','工资管理_删除','工资管理_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(115,'VnSoft','工资管理','工资管理_详细资料','工资管理_详细资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(116,'VnSoft','工资管理','工资管理_打印','工资管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(117,'VnSoft','工资管理','工资管理_导出','工资管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(118,'VnSoft','工资管理','工资管理_刷新','工资管理_刷新');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(119,'VnSoft','库存管理','库存管理_修改','库存管理_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(120,'VnSoft','库存管理','库存管理_删除','库存管理_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(121,'VnSoft','库存管理','库存管理_详细资料','库存管理_详细资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(122,'VnSoft','库存管理','库存管理_库存警告资料','库存管理_库存警告资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(123,'VnSoft','库存管理','库存管理_打印','库存管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(124,'VnSoft','库存管理','库存管理_导出','库存管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(125,'VnSoft','库存管理','库存管理_刷新','库存管理_刷新');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(126,'VnSoft','库存管理','库存管理_整理库存数据','库存管理_整理库存数据');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(127,'VnSoft','库存管理(分批)','库存管理(分批)_修改','库存管理(分批)_修改');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(128,'VnSoft','库存管理(分批)','库存管理(分批)_删除','库存管理(分批)_删除');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(129,'VnSoft','库存管理(分批)','库存管理(分批)_详细资料','库存管理(分批)_详细资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(130,'VnSoft','库存管理(分批)','库存管理(分批)_库存警告资料','库存管理(分批)_库存警告资料');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(131,'VnSoft','库存管理(分批)','库存管理(分批)_打印','库存管理(分批)_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(132,'VnSoft','库存管理(分批)','库存管理(分批)_导出','库存管理(分批)_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(133,'VnSoft','库存管理(分批)','库存管理(分批)_刷新','库存管理(分批)_刷新');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(134,'VnSoft','库存管理(分批)','库存管理(分批)_整理库存数据','库存管理(分批)_整理库存数据');

insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(135,'VnSoft','通用模板管理','通用模板管理_打印','通用模板管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(136,'VnSoft','通用模板管理','通用模板管理_导出','通用模板管理_导出');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(137,'VnSoft','通用模板管理','通用模板管理_刷新','通用模板管理_刷新');

-- The general query module has no tool bar: the rights of its grid menu's print and export.
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(142,'VnSoft','通用查询管理','通用查询管理_打印','通用查询管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(143,'VnSoft','通用查询管理','通用查询管理_导出','通用查询管理_导出');

-- Plain rights of the main window and the system management module.
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(138,'VnSoft','系统管理','表格显示内容设置','表格显示内容设置');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(139,'VnSoft','系统管理','个人设置','个人设置');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(140,'VnSoft','系统管理','系统设置','系统设置');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(141,'VnSoft','系统管理','高级设置','高级设置');

-- Option lists and their items (downloaded into Config/OptionList.ini at login).
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(1,'支付方式','单据的支付方式','基本设置','系统级');
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(1,1,'现金','默认',1);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(2,1,'银行转账','',2);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(3,1,'支票','',3);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(4,1,'信用卡','',4);
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(2,'付款方式','收款时的付款方式','基本设置','系统级');
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(5,2,'现金','默认',1);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(6,2,'银行转账','',2);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(7,2,'支票','',3);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(8,2,'月结','',4);
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(3,'币别','销售单的币别','基本设置','系统级');
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(9,3,'￡','默认',1);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(10,3,'￥','',2);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(11,3,'$','',3);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(12,3,'€','',4);
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(4,'付款期限','付款期限(天)','基本设置','系统级');
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(13,4,'0','默认',1);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(14,4,'7','',2);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(15,4,'15','',3);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(16,4,'30','',4);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(17,4,'60','',5);
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(5,'经办人','单据经办人','基本设置','系统级');
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(18,5,'系统管理员','默认',1);
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(6,'批次','库存批次号','基本设置','系统级');
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(7,'时薪','工资的时薪','工资设置','系统级');
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(19,7,'10','',1);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(20,7,'12','默认',2);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(21,7,'15','',3);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(22,7,'20','',4);
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(8,'前台付款方式','POS前台的付款方式','前台设置','系统级');
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(23,8,'现金','默认',1);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(24,8,'刷卡','',2);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(25,8,'微信支付','',3);
insert into APP_OptionItem(OptionItem_ID,OptionList_ID,OptionItem_Name,OptionItem_Value,OptionItem_Order) values(26,8,'支付宝','',4);
insert into APP_OptionList(OptionList_ID,OptionList_Name,OptionList_Desc,OptionList_Group,OptionList_Level) values(9,'销售员','POS前台的销售员','前台设置','系统级');

-- Company data (read by the reports from the section 帐套用户资料).
insert into APP_PuFlag(Sys_PuFlag_Id,PuFlag,PuValue,CanEdit,Fz_Flag,Sm_PuFlag) values(1,'公司名称','我的公司',0,'帐套用户资料','打印在报表和单据上的公司名称');
insert into APP_PuFlag(Sys_PuFlag_Id,PuFlag,PuValue,CanEdit,Fz_Flag,Sm_PuFlag) values(2,'公司地址','',0,'帐套用户资料','公司的联系地址');
insert into APP_PuFlag(Sys_PuFlag_Id,PuFlag,PuValue,CanEdit,Fz_Flag,Sm_PuFlag) values(3,'联系电话','',0,'帐套用户资料','公司的联系电话');
insert into APP_PuFlag(Sys_PuFlag_Id,PuFlag,PuValue,CanEdit,Fz_Flag,Sm_PuFlag) values(4,'传真号码','',0,'帐套用户资料','公司的传真号码');
insert into APP_PuFlag(Sys_PuFlag_Id,PuFlag,PuValue,CanEdit,Fz_Flag,Sm_PuFlag) values(5,'电子邮箱','',0,'帐套用户资料','公司的电子邮箱');
insert into APP_PuFlag(Sys_PuFlag_Id,PuFlag,PuValue,CanEdit,Fz_Flag,Sm_PuFlag) values(6,'网页地址','',0,'帐套用户资料','公司的网页地址');
insert into APP_PuFlag(Sys_PuFlag_Id,PuFlag,PuValue,CanEdit,Fz_Flag,Sm_PuFlag) values(7,'单据表头名称','我的公司',0,'帐套用户资料','单据表头上打印的名称');

-- Numbering rules. Cycle 3 daily, 2 monthly, 0 never; the counter starts from LastNumber + 1.
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(1,'XSD','销售单号','销售管理的单据编号',1,'XS','','yyyymmdd',3,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(2,'IMVNO','发票编号','销售单保存时为空的发票编号',1,'INV','','yyyymm',2,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(3,'YLJH','原料进货单号','原料进货管理的单据编号',1,'YL','','yyyymmdd',3,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(4,'DLJH','代理产品进货单号','代理产品进货管理的单据编号',1,'DL','','yyyymmdd',3,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(5,'SCRK','生产入库单号','生产入库管理的单据编号',1,'RK','','yyyymmdd',3,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(6,'DBD','调拨单号','调拨管理的单据编号',1,'DB','','yyyymmdd',3,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(7,'SCJH','生产计划单号','生产计划管理的单据编号',1,'JH','','yyyymmdd',3,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(8,'KHBH','客户编号','客户信息的编号',1,'KH','','',0,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(9,'GYSBH','供应商编号','供应商信息的编号',1,'GYS','','',0,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(10,'YGBH','员工编号','员工资料的编号',1,'YG','','',0,0,4,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');
insert into APP_Numbering(Numbering_ID,Numbering_Flag,Numbering_Name,Numbering_Desc,Numbering_Valid,Numbering_Prefix,Numbering_Postfix,DateFormatString,Numbering_Cycle,LastNumber,NumberLength,Patchery,ResetDate,LastDate) values(11,'CKBH','仓库编号','仓库信息的编号',1,'CK','','',0,0,3,1,'2026-01-01 00:00:00','2026-01-01 00:00:00');

-- Goods type roots: one per category; their TypeFlag equals the goods module caption.
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(1,0,'原材料','原材料分类',1,'原材料信息','YL',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(2,0,'代理商品','代理商品分类',2,'代理商品信息','DL',0);
insert into Jb_GoodsType(MeId,ParentId,TypeName,Remark,OrdNo,TypeFlag,ObjNoFlag,ObjLastNo) values(3,0,'生产成品','生产成品分类',3,'生产成品信息','CP',0);

-- The administrator role holds every catalogue item and every right. Keep these two statements last,
-- after every catalogue item and right, so that rights added above are granted too.
insert into APP_SysParameter_Role(prId,RoleId,pId) select pId,-1,pId from APP_SysParameter where ItemType=0 and ItemSection is not null and ItemSection<>'';
insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select Right_Id,-1,Right_Id from APP_SysRight;

-- Goods modules: the type tree's actions (添加同级, 添加子级, 修改, 删除) need a right of their own.
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(1101,'VnSoft','原材料信息','原材料信息_类型维护','原材料信息_类型维护');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(1102,'VnSoft','代理商品信息','代理商品信息_类型维护','代理商品信息_类型维护');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(1103,'VnSoft','生产成品信息','生产成品信息_类型维护','生产成品信息_类型维护');
insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select Right_Id,-1,Right_Id from APP_SysRight where Right_Id between 1101 and 1103;
-- Stock module: the problem pages of the detail sheet are a right of their own (not a role number).
-- Ids follow whatever rights exist, and the administrator role is granted them here, since the grant
-- above has already run.
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) select coalesce(max(Right_Id),0)+1,'VnSoft','库存管理','库存管理_库存错误资料','库存管理_库存错误资料' from APP_SysRight;
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) select coalesce(max(Right_Id),0)+1,'VnSoft','库存管理(分批)','库存管理(分批)_库存错误资料','库存管理(分批)_库存错误资料' from APP_SysRight;
insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select Right_Id,-1,Right_Id from APP_SysRight where Right_Flag in ('库存管理_库存错误资料','库存管理(分批)_库存错误资料');
-- Document maintenance: restore (every module of the document frame) and batch approval (purchases,
-- production receipts, sales), each also behind the access code; granted to the administrator role here
-- because these rows follow the grant-all statement above.
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(301,'VnSoft','原料进货管理','原料进货管理_还原','原料进货管理_还原');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(302,'VnSoft','原料进货管理','原料进货管理_批量审核','原料进货管理_批量审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(303,'VnSoft','代理产品进货管理','代理产品进货管理_还原','代理产品进货管理_还原');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(304,'VnSoft','代理产品进货管理','代理产品进货管理_批量审核','代理产品进货管理_批量审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(305,'VnSoft','生产入库管理','生产入库管理_还原','生产入库管理_还原');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(306,'VnSoft','生产入库管理','生产入库管理_批量审核','生产入库管理_批量审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(307,'VnSoft','销售管理','销售管理_还原','销售管理_还原');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(308,'VnSoft','销售管理','销售管理_批量审核','销售管理_批量审核');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(309,'VnSoft','调拨管理','调拨管理_还原','调拨管理_还原');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(310,'VnSoft','生产计划管理','生产计划管理_还原','生产计划管理_还原');
insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select Right_Id,-1,Right_Id from APP_SysRight where Right_Id between 301 and 310;

-- The till's print and export rights, granted to the administrator role here (they follow its grants above).
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(9401,'VnSoft','POS销售管理','POS销售管理_打印','POS销售管理_打印');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(9402,'VnSoft','POS销售管理','POS销售管理_导出','POS销售管理_导出');
insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select Right_Id,-1,Right_Id from APP_SysRight where Right_Id in (9401,9402);

-- Database maintenance: the initialisation script and the data viewer each need a right of their own
-- (the script's code stays only a convenience behind it); granted to the administrator role here.
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(2301,'VnSoft','系统管理','数据管理_执行','数据管理_执行');
insert into APP_SysRight(Right_Id,RightSysFlag,RightType,RightName,Right_Flag) values(2302,'VnSoft','系统管理','数据管理_数据查看','数据管理_数据查看');
insert into APP_Role_Right(ROLE_RIGHTID,ROLEID,RIGHTID) select Right_Id,-1,Right_Id from APP_SysRight where Right_Id between 2301 and 2302;
-- The initialisation script of 数据处理: each option runs in one transaction, children before parents;
-- type roots, the stored settings texts (ObjId -1), APP_* and App_Tips are kept.
insert into Jb_OleData(OleData_Id,ObjType,ObjId,PicOle,Extension) values(-1,'数据初始化配置文件',-1,'[PW]
WORD=594

[选项]
业务数据=
基本资料及业务数据=

[业务数据]
1=delete from Yw_KcData_Change
2=delete from Yw_KcData
3=delete from Yw_SaDetail
4=delete from Yw_SaHead
5=delete from Yw_InDetail
6=delete from Yw_InHead
7=delete from Yw_DbDetail
8=delete from Yw_DbMain
9=delete from Yw_ScPlanDetail
10=delete from Yw_ScPlanHead

[基本资料及业务数据]
1=delete from Yw_KcData_Change
2=delete from Yw_KcData
3=delete from Yw_SaDetail
4=delete from Yw_SaHead
5=delete from Yw_InDetail
6=delete from Yw_InHead
7=delete from Yw_DbDetail
8=delete from Yw_DbMain
9=delete from Yw_ScPlanDetail
10=delete from Yw_ScPlanHead
11=delete from Jb_GoodsBom
12=delete from Jb_Goods_SaPrice
13=delete from Jb_Goods_PriceChange
14=delete from Jb_Goods
15=delete from Jb_Client
16=delete from Jb_Staff
17=delete from Jb_Posi
18=delete from Jb_Wages
19=delete from Jb_GoodsType where ParentId<>0
20=delete from Jb_OleData where ObjId>0
','.ini');
