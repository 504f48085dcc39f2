-- Schema for SQLite. Keep in step with ../postgresql/schema.sql (same tables, columns, indexes and views).
-- Rules: schema/README.md. Identifiers stay unquoted; keys are filled by the program from APP_SysId.

-- ---------------------------------------------------------------- framework tables

-- APP_User: users; built-in users have negative ids
create table APP_User (
    User_Id integer not null primary key,
    UserName text,
    TureName text,
    UserPassword text,
    RoleId_User integer,
    ImeName text,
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
    ROLE_NAME text,
    RoleOrder integer default 0,
    REMARK text,
    SYS_FLAG text
);

-- APP_SysRight: rights; Right_Flag is the name CheckHaveRight tests
create table APP_SysRight (
    Right_Id integer not null primary key,
    RightSysFlag text,
    RightType text,
    RightName text,
    Right_Flag text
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
    ItemName text,
    ItemSection text,
    ItemValue text,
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
    LogUser text,
    LogTime text,
    LogType text,
    LogRemark text
);

-- APP_OptionList: option lists (one section of Config/OptionList.ini each)
create table APP_OptionList (
    OptionList_ID integer not null primary key,
    OptionList_Name text,
    OptionList_Desc text,
    OptionList_Group text,
    OptionList_Level text
);

-- APP_OptionItem: items of option lists; OptionItem_Value '默认' marks the default
create table APP_OptionItem (
    OptionItem_ID integer not null primary key,
    OptionList_ID integer,
    OptionItem_Name text,
    OptionItem_Value text,
    OptionItem_Order integer default 0
);

-- APP_PuFlag: named parameters: company data, switches, parameter values
create table APP_PuFlag (
    Sys_PuFlag_Id integer not null primary key,
    PuFlag text,
    PuValue text,
    CanEdit integer default 0,
    Fz_Flag text,
    Sm_PuFlag text
);

-- APP_SoftAbout: the system's name; the row with Zx_Flag 0 is current
create table APP_SoftAbout (
    SoftName text,
    SoftFlag text,
    Zx_Flag integer default 0
);

-- APP_SysId: id counters (GetTbId); never filled by the shipped SQL
create table APP_SysId (
    IDTable text,
    IdName text,
    IDValue integer default 0
);

-- APP_SqlLog: statement log (SQL_LOG=Y)
create table APP_SqlLog (
    LogTime text,
    LogSql text
);

-- APP_Numbering: document numbering rules
create table APP_Numbering (
    Numbering_ID integer not null primary key,
    Numbering_Flag text,
    Numbering_Name text,
    Numbering_Desc text,
    Numbering_Valid integer default 1,
    Numbering_Prefix text,
    Numbering_Postfix text,
    DateFormatString text,
    Numbering_Cycle integer default 0,
    LastNumber integer default 0,
    NumberLength integer default 3,
    Patchery integer default 1,
    ResetDate text,
    LastDate text
);

-- APP_CommonWord: common words
create table APP_CommonWord (
    CommonWord_ID integer not null primary key,
    CommonWord_Type text,
    CommonWord text,
    CommonWord_Order integer default 0
);

-- APP_SoftUpDate: update records; UdComputerId lists the workstations that applied an update
create table APP_SoftUpDate (
    SoftUpDate_Id integer not null primary key,
    UdType text,
    UdItem text,
    UdItemValue text,
    UdDateTime text,
    UdComputerName text,
    UdComputerId text
);

-- App_Tips: reminder entries; always named without the table prefix
create table App_Tips (
    TipsId integer not null primary key,
    ViewFlag integer default 0,
    TipsType text,
    TipsNr text,
    TimeFlag real,
    ShowTime text
);

-- ---------------------------------------------------------------- trade tables

-- Jb_Goods: goods; GoodsType 0 raw material, 1 finished product, 2 agency goods
create table Jb_Goods (
    Goods_Id integer not null primary key,
    TypeId_Goods integer default 0,
    GoodsType integer default 0,
    GoodsNo text,
    GoodsName text,
    GoodsName_E text,
    Depart text,
    Unit text,
    Unit2 text,
    Unit2_Num real default 0,
    LastIn_Price real default 0,
    LastSa_Price real default 0,
    Unit2_Price real default 0,
    Bot_Num real default 0,
    Top_Num real default 0,
    Remark_Goods text,
    DefaultClient text,
    UseFlag integer default 1,
    G_Length real default 0,
    G_Width real default 0,
    G_Height real default 0
);

-- Jb_GoodsType: goods type tree; roots (ParentId 0) carry the category flag in TypeFlag
create table Jb_GoodsType (
    MeId integer not null primary key,
    ParentId integer default 0,
    TypeName text,
    Remark text,
    OrdNo integer default 1,
    TypeFlag text,
    ObjNoFlag text,
    ObjLastNo integer default 0
);

-- Jb_GoodsBom: bills of materials; UseNum is in the raw material's second unit per product
create table Jb_GoodsBom (
    gBom_Id integer not null primary key,
    GoodsId_Cp_Bom integer,
    GoodsId_Yl_Bom integer,
    UseNum real,
    BomRemark text
);

-- Jb_Goods_SaPrice: quantity-band sales prices
create table Jb_Goods_SaPrice (
    GoodsSaPirce_Id integer not null primary key,
    GoodsId_SaPrice integer,
    SaNum_Min real,
    SaNum_Max real,
    SaPrice real
);

-- Jb_Goods_PriceChange: price history
create table Jb_Goods_PriceChange (
    PriceChange_Id integer not null primary key,
    GoodsId_PriceChange integer,
    InPrice real,
    SaPrice real,
    Unit2Price real,
    ChangeDate text,
    ChangeJbr text,
    PcRemark text
);

-- Jb_OleData: file attachments, one per ObjType and ObjId; Extension is written with the file
create table Jb_OleData (
    OleData_Id integer not null primary key,
    ObjType text,
    ObjId integer,
    PicOle blob,
    Extension text
);

-- Jb_Client: customers (ClientType 0) and suppliers (ClientType 1)
create table Jb_Client (
    Client_Id integer not null primary key,
    ClientType integer default 0,
    ClientNo text,
    ClientName text,
    SortName text,
    Address text,
    PostCode text,
    TelNo text,
    Fax_NO text,
    Persion text,
    Per_TelNo text,
    EMail text,
    Bank text,
    AccNo text,
    Regional text,
    Area text,
    cType text,
    PayType_Default text,
    SendAddr text,
    PostCode_Send text,
    cRemark text
);

-- Jb_Staff: staff
create table Jb_Staff (
    Staff_Id integer not null primary key,
    ZgNo text,
    Department text,
    ZgName text,
    ZgName_E text,
    Xb text,
    Sfzhm text,
    Cs_Date text,
    Lxdz text,
    PostCode text,
    Lxdh text,
    Zw text,
    Work_Date text,
    Jbgz real default 0,
    AccountNo text,
    ResidencePermit text,
    ValidUntil text,
    NiNumber text,
    ZgRemark text,
    UseSate integer default 1
);

-- Jb_Posi: warehouses
create table Jb_Posi (
    Posi_Id integer not null primary key,
    PosiNo text,
    PosiName text,
    pTelNo text,
    pFzr text,
    Remark_Staff text
);

-- Jb_Wages: wages (a Jb_ name keeps it out of the business-data initialisation)
create table Jb_Wages (
    Wages_Id integer not null primary key,
    SatffId_Wages integer,
    Work_Date text,
    Time_B text,
    Time_E text,
    Xx_Hour real default 1,
    Hr_Num real default 0,
    Gz_Hr real default 0,
    Jj_Num real default 0,
    Gz_Jj real default 0.3,
    Jbgz real default 0,
    Tcgz real default 0,
    Operation text,
    Remark_Wages text
);

-- Yw_InHead: purchases (Yw_Type 0 raw, 2 agency) and production receipts (Yw_Type 1, ClientId -1)
create table Yw_InHead (
    InHead_ID integer not null primary key,
    In_AutoNum text,
    In_Date text,
    Yw_Type integer default 0,
    ClientId integer,
    PosiId_In integer,
    Operation text,
    PayType text,
    FpNo text,
    Bz_InHead text,
    InFlag integer default 0,
    Shr text,
    sh_date text
);

-- Yw_InDetail: lines of Yw_InHead (key first, head link second: cached line datasets rely on it)
create table Yw_InDetail (
    InDetail_Id integer not null primary key,
    InMain_Id integer,
    GoodsId_In integer,
    InPc text,
    Yx_date text,
    InNum real,
    In_Price real,
    Posi text,
    ReMark text
);

-- Yw_SaHead: sales documents
create table Yw_SaHead (
    SaHead_Id integer not null primary key,
    Sa_AutoNum text,
    Sa_Date text,
    Send_Date text,
    ClientId integer,
    PosiId_Sa integer,
    Yw_Type integer default 0,
    Operation text,
    PayType text,
    FpNo text,
    Bz_SaHead text,
    Currency_Code text default '￡',
    Exchange_Rate real default 1,
    PayDate_Num real default 0,
    DisCount real default 1,
    SaFlag integer default 0,
    Shr text,
    sh_date text,
    Price_Ys real default 0,
    SkFlag integer default 0,
    SkFs text,
    Sk_Date text
);

-- Yw_SaDetail: sales lines
create table Yw_SaDetail (
    SaDetail_Id integer not null primary key,
    SaMain_Id integer,
    GoodsId_Sa integer,
    SaPc text,
    SaNum real,
    Sa_Price real,
    Sa_Price_Kd real,
    DisCount_Detail real default 1,
    TIn_Price real default 0,
    ReMark text
);

-- Yw_DbMain: transfers between warehouses
create table Yw_DbMain (
    DbMain_ID integer not null primary key,
    Db_AutoNo text,
    Db_Date text,
    PosiId_Out integer,
    PosiId_In integer,
    Yw_Type integer default 0,
    Operation text,
    Remark_Db text,
    DbState integer default 0,
    Shr text,
    sh_date text
);

-- Yw_DbDetail: transfer lines
create table Yw_DbDetail (
    DbDetail_Id integer not null primary key,
    DbMainId_Detail integer,
    GoodsId_Db integer,
    GoodsPc_Db text,
    DbNum real,
    ReMark_DbDetail text
);

-- Yw_ScPlanHead: production plans (no approval; ScFlag stays 0)
create table Yw_ScPlanHead (
    ScHead_ID integer not null primary key,
    Sc_AutoNum text,
    Sc_Date text,
    Operation text,
    Bz_ScHead text,
    ScFlag integer default 0
);

-- Yw_ScPlanDetail: production plan lines
create table Yw_ScPlanDetail (
    ScDetail_Id integer not null primary key,
    ScMain_Id integer,
    GoodsId_Sc integer,
    ScPc text,
    ScNum real,
    ReMark text
);

-- Yw_KcData: stock ledger: one row per goods, warehouse and batch; ascending key = arrival order
create table Yw_KcData (
    KcData_Id integer not null primary key,
    GoodsId_Kc integer,
    PosiId_Kc integer,
    Pc text not null default '',
    KcNum real default 0,
    KcInPrice real
);

-- Yw_KcData_Change: allocations: 'SA' sales line takes stock, 'SC' production line consumes raw material,
-- batch code and goods of the taken row are kept so a withdrawal can recreate a deleted row
create table Yw_KcData_Change (
    KcChangeId integer not null primary key,
    ObjType text,
    ObjId integer,
    KcId_Change integer,
    UseNum real,
    KcPc_Change text,
    GoodsId_Change integer
);
