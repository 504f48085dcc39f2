-- Indexes: one text for both engines, run after the tables of schema/<engine>/schema.sql.
-- Unique indexes make concurrent id draws, numbering rules, rights and ledger batches fail loudly.

create unique index ux_app_sysid on APP_SysId (IDTable, IdName);
create unique index ux_app_numbering on APP_Numbering (Numbering_Flag);
create unique index ux_app_sysright on APP_SysRight (Right_Flag);
create unique index ux_yw_kcdata on Yw_KcData (GoodsId_Kc, PosiId_Kc, Pc);

-- Lookups of the ledger, the document lines, rights and catalogue.
create index ix_app_user_name on APP_User (UserName);
create index ix_app_user_role on APP_User (RoleId_User);
create index ix_app_sysright_type on APP_SysRight (RightType);
create index ix_app_role_right_role on APP_Role_Right (ROLEID);
create index ix_app_role_right_right on APP_Role_Right (RIGHTID);
create index ix_app_sysparameter_section on APP_SysParameter (ItemType, ItemSection);
create index ix_app_sysparameter_role_role on APP_SysParameter_Role (RoleId);
create index ix_app_syslog_time on APP_SysLog (LogTime);
create index ix_app_optionitem_list on APP_OptionItem (OptionList_ID);
create index ix_app_puflag_group on APP_PuFlag (Fz_Flag);
create index ix_app_commonword_type on APP_CommonWord (CommonWord_Type);
create index ix_app_softupdate_item on APP_SoftUpDate (UdItem);
create index ix_jb_goods_type on Jb_Goods (TypeId_Goods);
create index ix_jb_goods_no on Jb_Goods (GoodsNo);
create index ix_jb_goodstype_parent on Jb_GoodsType (ParentId);
create index ix_jb_goodsbom_product on Jb_GoodsBom (GoodsId_Cp_Bom);
create index ix_jb_goods_saprice_goods on Jb_Goods_SaPrice (GoodsId_SaPrice);
create index ix_jb_goods_pricechange_goods on Jb_Goods_PriceChange (GoodsId_PriceChange);
create index ix_jb_oledata_obj on Jb_OleData (ObjId, ObjType);
create index ix_jb_client_type on Jb_Client (ClientType);
create index ix_jb_wages_staff on Jb_Wages (SatffId_Wages);
create index ix_yw_inhead_client on Yw_InHead (ClientId);
create index ix_yw_indetail_head on Yw_InDetail (InMain_Id);
create index ix_yw_indetail_goods on Yw_InDetail (GoodsId_In);
create index ix_yw_sahead_client on Yw_SaHead (ClientId);
create index ix_yw_sadetail_head on Yw_SaDetail (SaMain_Id);
create index ix_yw_sadetail_goods on Yw_SaDetail (GoodsId_Sa);
create index ix_yw_dbdetail_head on Yw_DbDetail (DbMainId_Detail);
create index ix_yw_scplandetail_head on Yw_ScPlanDetail (ScMain_Id);
create index ix_yw_kcdata_posi on Yw_KcData (PosiId_Kc);
-- A goods' batches in a warehouse in arrival order: every batch lookup of the approvals.
create index ix_yw_kcdata_goods on Yw_KcData (GoodsId_Kc, PosiId_Kc, KcData_Id);
create index ix_yw_kcdata_change_obj on Yw_KcData_Change (ObjType, ObjId);
create index ix_yw_kcdata_change_kc on Yw_KcData_Change (KcId_Change);
-- Negative ledger rows only: the stock tidy finds them without reading the whole ledger.
create index ix_yw_kcdata_negative on Yw_KcData (GoodsId_Kc) where KcNum < 0;

-- The real guard against two workstations saving the same entity at once; the entry forms'
-- duplicate tests stay for their messages. Login names ignore letter case like the login
-- lookup; goods without a number are many, so only numbers given must be unique.
create unique index ux_app_user on APP_User (lower(UserName));
create unique index ux_jb_goods on Jb_Goods (GoodsNo) where GoodsNo is not null and GoodsNo <> '';
create unique index ux_jb_goodsbom on Jb_GoodsBom (GoodsId_Cp_Bom, GoodsId_Yl_Bom);
create unique index ux_jb_oledata on Jb_OleData (ObjType, ObjId);

-- Stock module: the per-goods list sums KcNum per goods and warehouse straight from this index, in
-- its order, so the first rows come before the whole ledger is read; the stock at a past day picks
-- the approved documents up to that day.
create index ix_yw_kcdata_stock on Yw_KcData (GoodsId_Kc, PosiId_Kc, KcNum);
create index ix_yw_inhead_state_date on Yw_InHead (InFlag, In_Date);
create index ix_yw_sahead_state_date on Yw_SaHead (SaFlag, Sa_Date);
create index ix_yw_dbmain_state_date on Yw_DbMain (DbState, Db_Date);
-- Basic data: a client name is one record across customers and suppliers (the forms' duplicate
-- test, made safe against two workstations); the warehouse use test finds documents by warehouse.
create unique index ux_jb_client on Jb_Client (lower(ClientName));
create index ix_yw_inhead_posi on Yw_InHead (PosiId_In);
create index ix_yw_sahead_posi on Yw_SaHead (PosiId_Sa);
create index ix_yw_dbmain_posi_out on Yw_DbMain (PosiId_Out);
create index ix_yw_dbmain_posi_in on Yw_DbMain (PosiId_In);
