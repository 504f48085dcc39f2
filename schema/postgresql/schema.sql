-- Schema for PostgreSQL. Keep in step with ../sqlite/schema.sql (same tables, columns, indexes and views).
-- Rules: schema/README.md. Identifiers stay unquoted; keys are filled by the program from APP_SysId.

-- ---------------------------------------------------------------- framework tables

-- APP_User: users; built-in users have negative ids
create table APP_User (
    User_Id integer not null primary key,
    UserName varchar(50),
    TureName varchar(50),
    UserPassword varchar(255),
    RoleId_User integer,
    ImeName varchar(100),
    MySkinId integer default 3,
    DepartmentId_User integer default 0,
    UserOrder integer default 0,
    uRemakr text,
    -- 1: the password was set by someone else; asked anew at the next login
    MustChangePsw integer default 0,
    -- failed logins in a row, and the server time (seconds since 1970) before
    -- which the next login is not tried
    LoginFailCount integer default 0,
    LoginLockedUntil bigint
);

-- APP_Role: roles; built-in roles have negative ids
create table APP_Role (
    ROLE_ID integer not null primary key,
    ROLE_NAME varchar(50),
    RoleOrder integer default 0,
    REMARK text,
    SYS_FLAG varchar(20)
);

-- APP_SysRight: rights; Right_Flag is the name CheckHaveRight tests
create table APP_SysRight (
    Right_Id integer not null primary key,
    RightSysFlag varchar(20),
    RightType varchar(100),
    RightName varchar(100),
    Right_Flag varchar(100)
);

-- APP_Role_Right: rights granted to roles
create table APP_Role_Right (
    ROLE_RIGHTID integer not null primary key,
    ROLEID integer,
    RIGHTID integer
);

-- APP_SysParameter: navigation (ItemType 0) and statistics (ItemType 1) catalogue; groups have ItemSection NULL
create table APP_SysParameter (
    pId integer not null primary key,
    iXh integer default 0,
    ItemType integer default 0,
    ItemName varchar(50),
    ItemSection varchar(50),
    ItemValue varchar(50),
    UseFlag integer default 1
);

-- APP_SysParameter_Role: catalogue items granted to roles
create table APP_SysParameter_Role (
    prId integer not null primary key,
    RoleId integer,
    pId integer
);

-- APP_SysLog: operation log
create table APP_SysLog (
    Log_Id integer not null primary key,
    LogUser varchar(50),
    LogTime timestamp(0),
    LogType varchar(100),
    LogRemark text
);

-- APP_OptionList: option lists (one section of Config/OptionList.ini each)
create table APP_OptionList (
    OptionList_ID integer not null primary key,
    OptionList_Name varchar(50),
    OptionList_Desc varchar(200),
    OptionList_Group varchar(50),
    OptionList_Level varchar(20)
);

-- APP_OptionItem: items of option lists; OptionItem_Value '默认' marks the default
create table APP_OptionItem (
    OptionItem_ID integer not null primary key,
    OptionList_ID integer,
    OptionItem_Name varchar(100),
    OptionItem_Value varchar(50),
    OptionItem_Order integer default 0
);

-- APP_PuFlag: named parameters: company data, switches, parameter values
create table APP_PuFlag (
    Sys_PuFlag_Id integer not null primary key,
    PuFlag varchar(50),
    PuValue varchar(50),
    CanEdit integer default 0,
    Fz_Flag varchar(50),
    Sm_PuFlag varchar(200)
);

-- APP_SoftAbout: the system's name; the row with Zx_Flag 0 is current
create table APP_SoftAbout (
    SoftName varchar(100),
    SoftFlag varchar(30),
    Zx_Flag integer default 0
);

-- APP_SysId: id counters (GetTbId); never filled by the shipped SQL
create table APP_SysId (
    IDTable varchar(100),
    IdName varchar(100),
    IDValue integer default 0
);

-- APP_SqlLog: statement log (SQL_LOG=Y)
create table APP_SqlLog (
    LogTime timestamp(0),
    LogSql text
);

-- APP_Numbering: document numbering rules
create table APP_Numbering (
    Numbering_ID integer not null primary key,
    Numbering_Flag varchar(50),
    Numbering_Name varchar(50),
    Numbering_Desc varchar(200),
    Numbering_Valid integer default 1,
    Numbering_Prefix varchar(20),
    Numbering_Postfix varchar(20),
    DateFormatString varchar(30),
    Numbering_Cycle integer default 0,
    LastNumber integer default 0,
    NumberLength integer default 3,
    Patchery integer default 1,
    ResetDate timestamp(0),
    LastDate timestamp(0)
);

-- APP_CommonWord: common words
create table APP_CommonWord (
    CommonWord_ID integer not null primary key,
    CommonWord_Type varchar(50),
    CommonWord varchar(255),
    CommonWord_Order integer default 0
);

-- APP_SoftUpDate: update records; UdComputerId lists the workstations that applied an update
create table APP_SoftUpDate (
    SoftUpDate_Id integer not null primary key,
    UdType varchar(50),
    UdItem varchar(50),
    UdItemValue varchar(255),
    UdDateTime timestamp(0),
    UdComputerName varchar(100),
    UdComputerId text
);

-- App_Tips: reminder entries; always named without the table prefix
create table App_Tips (
    TipsId integer not null primary key,
    ViewFlag integer default 0,
    TipsType varchar(50),
    TipsNr text,
    TimeFlag double precision,
    ShowTime timestamp(0)
);

-- ---------------------------------------------------------------- trade tables

-- Jb_Goods: goods; GoodsType 0 raw material, 1 finished product, 2 agency goods
create table Jb_Goods (
    Goods_Id integer not null primary key,
    TypeId_Goods integer default 0,
    GoodsType integer default 0,
    GoodsNo varchar(50),
    GoodsName varchar(50),
    GoodsName_E varchar(100),
    Depart varchar(100),
    Unit varchar(20),
    Unit2 varchar(10),
    Unit2_Num double precision default 0,
    LastIn_Price double precision default 0,
    LastSa_Price double precision default 0,
    Unit2_Price double precision default 0,
    Bot_Num double precision default 0,
    Top_Num double precision default 0,
    Remark_Goods text,
    DefaultClient varchar(100),
    UseFlag integer default 1,
    G_Length double precision default 0,
    G_Width double precision default 0,
    G_Height double precision default 0
);

-- Jb_GoodsType: goods type tree; roots (ParentId 0) carry the category flag in TypeFlag
create table Jb_GoodsType (
    MeId integer not null primary key,
    ParentId integer default 0,
    TypeName varchar(50),
    Remark text,
    OrdNo integer default 1,
    TypeFlag varchar(50),
    ObjNoFlag varchar(20),
    ObjLastNo integer default 0
);

-- Jb_GoodsBom: bills of materials; UseNum is in the raw material's second unit per product
create table Jb_GoodsBom (
    gBom_Id integer not null primary key,
    GoodsId_Cp_Bom integer,
    GoodsId_Yl_Bom integer,
    UseNum double precision,
    BomRemark text
);

-- Jb_Goods_SaPrice: quantity-band sales prices
create table Jb_Goods_SaPrice (
    GoodsSaPirce_Id integer not null primary key,
    GoodsId_SaPrice integer,
    SaNum_Min double precision,
    SaNum_Max double precision,
    SaPrice double precision
);

-- Jb_Goods_PriceChange: price history
create table Jb_Goods_PriceChange (
    PriceChange_Id integer not null primary key,
    GoodsId_PriceChange integer,
    InPrice double precision,
    SaPrice double precision,
    Unit2Price double precision,
    ChangeDate timestamp(0),
    ChangeJbr varchar(20),
    PcRemark varchar(200)
);

-- Jb_OleData: file attachments, one per ObjType and ObjId; Extension is written with the file
create table Jb_OleData (
    OleData_Id integer not null primary key,
    ObjType varchar(50),
    ObjId integer,
    PicOle bytea,
    Extension varchar(20)
);

-- Jb_Client: customers (ClientType 0) and suppliers (ClientType 1)
create table Jb_Client (
    Client_Id integer not null primary key,
    ClientType integer default 0,
    ClientNo varchar(50),
    ClientName varchar(100),
    SortName varchar(100),
    Address text,
    PostCode varchar(20),
    TelNo varchar(50),
    Fax_NO varchar(50),
    Persion varchar(50),
    Per_TelNo varchar(50),
    EMail varchar(100),
    Bank varchar(100),
    AccNo varchar(50),
    Regional varchar(50),
    Area varchar(50),
    cType varchar(50),
    PayType_Default varchar(50),
    SendAddr text,
    PostCode_Send varchar(20),
    cRemark text
);

-- Jb_Staff: staff
create table Jb_Staff (
    Staff_Id integer not null primary key,
    ZgNo varchar(50),
    Department varchar(50),
    ZgName varchar(50),
    ZgName_E varchar(100),
    Xb varchar(10),
    Sfzhm varchar(30),
    Cs_Date varchar(20),
    Lxdz varchar(200),
    PostCode varchar(20),
    Lxdh varchar(50),
    Zw varchar(50),
    Work_Date varchar(20),
    Jbgz double precision default 0,
    AccountNo varchar(50),
    ResidencePermit varchar(50),
    ValidUntil varchar(20),
    NiNumber varchar(50),
    ZgRemark text,
    UseSate integer default 1
);

-- Jb_Posi: warehouses
create table Jb_Posi (
    Posi_Id integer not null primary key,
    PosiNo varchar(50),
    PosiName varchar(50),
    pTelNo varchar(50),
    pFzr varchar(50),
    Remark_Staff text
);

-- Jb_Wages: wages (a Jb_ name keeps it out of the business-data initialisation)
create table Jb_Wages (
    Wages_Id integer not null primary key,
    SatffId_Wages integer,
    Work_Date timestamp(0),
    Time_B varchar(20),
    Time_E varchar(20),
    Xx_Hour double precision default 1,
    Hr_Num double precision default 0,
    Gz_Hr double precision default 0,
    Jj_Num double precision default 0,
    Gz_Jj double precision default 0.3,
    Jbgz double precision default 0,
    Tcgz double precision default 0,
    Operation varchar(50),
    Remark_Wages text
);

-- Yw_InHead: purchases (Yw_Type 0 raw, 2 agency) and production receipts (Yw_Type 1, ClientId -1)
create table Yw_InHead (
    InHead_ID integer not null primary key,
    In_AutoNum varchar(50),
    In_Date timestamp(0),
    Yw_Type integer default 0,
    ClientId integer,
    PosiId_In integer,
    Operation varchar(50),
    PayType varchar(50),
    FpNo varchar(50),
    Bz_InHead text,
    InFlag integer default 0,
    Shr varchar(50),
    sh_date timestamp(0)
);

-- Yw_InDetail: lines of Yw_InHead (key first, head link second: cached line datasets rely on it)
create table Yw_InDetail (
    InDetail_Id integer not null primary key,
    InMain_Id integer,
    GoodsId_In integer,
    InPc varchar(20),
    Yx_date timestamp(0),
    InNum double precision,
    In_Price double precision,
    Posi varchar(10),
    ReMark varchar(100)
);

-- Yw_SaHead: sales documents
create table Yw_SaHead (
    SaHead_Id integer not null primary key,
    Sa_AutoNum varchar(50),
    Sa_Date timestamp(0),
    Send_Date timestamp(0),
    ClientId integer,
    PosiId_Sa integer,
    Yw_Type integer default 0,
    Operation varchar(50),
    PayType varchar(50),
    FpNo varchar(50),
    Bz_SaHead text,
    Currency_Code varchar(10) default '￡',
    Exchange_Rate double precision default 1,
    PayDate_Num double precision default 0,
    DisCount double precision default 1,
    SaFlag integer default 0,
    Shr varchar(50),
    sh_date timestamp(0),
    Price_Ys double precision default 0,
    SkFlag integer default 0,
    SkFs varchar(50),
    Sk_Date timestamp(0)
);

-- Yw_SaDetail: sales lines
create table Yw_SaDetail (
    SaDetail_Id integer not null primary key,
    SaMain_Id integer,
    GoodsId_Sa integer,
    SaPc varchar(20),
    SaNum double precision,
    Sa_Price double precision,
    Sa_Price_Kd double precision,
    DisCount_Detail double precision default 1,
    TIn_Price double precision default 0,
    ReMark varchar(100)
);

-- Yw_DbMain: transfers between warehouses
create table Yw_DbMain (
    DbMain_ID integer not null primary key,
    Db_AutoNo varchar(50),
    Db_Date timestamp(0),
    PosiId_Out integer,
    PosiId_In integer,
    Yw_Type integer default 0,
    Operation varchar(50),
    Remark_Db text,
    DbState integer default 0,
    Shr varchar(50),
    sh_date timestamp(0)
);

-- Yw_DbDetail: transfer lines
create table Yw_DbDetail (
    DbDetail_Id integer not null primary key,
    DbMainId_Detail integer,
    GoodsId_Db integer,
    GoodsPc_Db varchar(30),
    DbNum double precision,
    ReMark_DbDetail varchar(100)
);

-- Yw_ScPlanHead: production plans (no approval; ScFlag stays 0)
create table Yw_ScPlanHead (
    ScHead_ID integer not null primary key,
    Sc_AutoNum varchar(50),
    Sc_Date timestamp(0),
    Operation varchar(50),
    Bz_ScHead text,
    ScFlag integer default 0
);

-- Yw_ScPlanDetail: production plan lines
create table Yw_ScPlanDetail (
    ScDetail_Id integer not null primary key,
    ScMain_Id integer,
    GoodsId_Sc integer,
    ScPc varchar(20),
    ScNum double precision,
    ReMark varchar(100)
);

-- Yw_KcData: stock ledger: one row per goods, warehouse and batch; ascending key = arrival order
create table Yw_KcData (
    KcData_Id integer not null primary key,
    GoodsId_Kc integer,
    PosiId_Kc integer,
    Pc varchar(50) not null default '',
    KcNum double precision default 0,
    KcInPrice double precision
);

-- Yw_KcData_Change: allocations: 'SA' sales line takes stock, 'SC' production line consumes raw material,
-- batch code and goods of the taken row are kept so a withdrawal can recreate a deleted row
create table Yw_KcData_Change (
    KcChangeId integer not null primary key,
    ObjType varchar(10),
    ObjId integer,
    KcId_Change integer,
    UseNum double precision,
    KcPc_Change varchar(50),
    GoodsId_Change integer
);

-- The stock list counts its goods-and-warehouse groups. Without this the planner guesses far fewer
-- groups than there are, picks a hash that spills to disk, and the count takes longer than the sums.
create statistics st_yw_kcdata_place (ndistinct) on GoodsId_Kc, PosiId_Kc from Yw_KcData;
