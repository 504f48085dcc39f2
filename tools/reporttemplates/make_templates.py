#!/usr/bin/env python3
"""Writes the shipped report definitions: dist/Report/Report.ini and one .fr3
template per report. Documents and lists share one layout each, so every
printed document looks alike; run again after changing a definition here.

    python3 tools/reporttemplates/make_templates.py [out-dir]
"""
import os
import sys
from xml.sax.saxutils import quoteattr

PX_PER_MM = 96 / 25.4


def mm(v):
    return round(v * PX_PER_MM, 5)


def date_of(column, alias):
    # Both engines: text 'yyyy-MM-dd HH:mm:ss' (SQLite) or timestamp (PostgreSQL) -> 'yyyy-MM-dd'.
    return f"substr(cast({column} as varchar(19)),1,10) as {alias}"


def money(expr, alias):
    return f"cast(round(cast({expr} as numeric),2) as double precision) as {alias}"


# ---------------------------------------------------------------- drawing


class Band:
    def __init__(self, kind, name, height, dataset=None):
        self.kind, self.name, self.height, self.dataset = kind, name, height, dataset
        self.objects = []

    def memo(self, name, left, top, width, height, text, size=9, bold=False, align="haLeft", frame=False,
             fmt=None, fill=None, valign="vaCenter", wrap=False):
        attrs = [("Name", name), ("Left", left), ("Top", top), ("Width", width), ("Height", height),
                 ("Font.Charset", 134), ("Font.Color", 0), ("Font.Height", -round(size * 96 / 72)),
                 ("Font.Name", "宋体"), ("Font.Style", 1 if bold else 0), ("HAlign", align),
                 ("VAlign", valign), ("ParentFont", "False"), ("WordWrap", "True" if wrap else "False")]
        if frame:
            attrs += [("Frame.Typ", 15), ("Frame.Width", 0.5)]
        if fill is not None:
            attrs.append(("Color", fill))
        if fmt == "money":
            attrs += [("DisplayFormat.FormatStr", "%2.2f"), ("DisplayFormat.Kind", "fkNumeric")]
        attrs.append(("Text", text))
        self.objects.append(("TfrxMemoView", attrs))

    def line(self, name, left, top, width):
        self.objects.append(("TfrxLineView", [("Name", name), ("Left", left), ("Top", top), ("Width", width),
                                              ("Height", 0), ("Frame.Typ", 4), ("Frame.Width", 1)]))


def field(ds, f):
    return f'[{ds}."{f}"]'


def write_template(path, data_sets, bands, landscape=False):
    width, height = (297, 210) if landscape else (210, 297)
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<TfrxReport Version="4.0" DotMatrixReport="False" ScriptLanguage="PascalScript">',
           '  <Datasets>']
    for ds in ["VnCs"] + data_sets:
        out.append(f'    <item DataSetName={quoteattr(ds)}/>')
    out.append('  </Datasets>')
    out.append(f'  <TfrxReportPage Name="Page1" PaperWidth="{width}" PaperHeight="{height}" PaperSize="9" '
               f'Orientation="{"poLandscape" if landscape else "poPortrait"}" LeftMargin="10" RightMargin="10" '
               'TopMargin="10" BottomMargin="10">')
    top = 0.0
    page_width = mm(width - 20)
    for b in bands:
        extra = f' DataSet="{b.dataset}" DataSetName="{b.dataset}"' if b.dataset else ""
        out.append(f'    <{b.kind} Name="{b.name}" Left="0" Top="{round(top, 5)}" Width="{page_width}" '
                   f'Height="{b.height}"{extra}>')
        for kind, attrs in b.objects:
            text = " ".join(f"{k}={quoteattr(str(v))}" for k, v in attrs)
            out.append(f"      <{kind} {text}/>")
        out.append(f"    </{b.kind}>")
        top += b.height + 20
    out.append("  </TfrxReportPage>")
    out.append("</TfrxReport>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def page_footer(page_width):
    b = Band("TfrxPageFooter", "PageFooter1", 26)
    b.memo("MemoPage", 0, 4, page_width, 20, "第 [Page#] 页 共 [TotalPages#] 页", align="haCenter")
    return b


# ---------------------------------------------------------------- documents

# columns: (title, field, width px, kind) kind: "text", "num" (as is), "money" (2 decimals)
SALES_LINES = [("序号", "[Line#]", 36, "num"), ("商品编号", "GoodsNo", 78, "text"),
               ("商品名称", "GoodsName", 150, "text"), ("规格型号", "Depart", 92, "text"),
               ("单位", "Unit", 44, "text"), ("数量", "SaNum", 70, "num"), ("单价", "Sa_Price", 80, "money"),
               ("金额", "Amount", 96, "money"), ("备注", "ReMark", 72, "text")]


def document(title, head_rows, lines, qty_field, amount_field, total_expr, signatures, page_width):
    """A business document: company header, title, head fields, lines with totals,
    amount in capitals when it has amounts, signatures, page numbers."""
    bands = []
    t = Band("TfrxReportTitle", "ReportTitle1", 70 + 24 * len(head_rows))
    t.memo("MemoCompany", 0, 0, page_width, 28, field("VnCs", "Company"), size=16, bold=True, align="haCenter")
    t.memo("MemoAddress", 0, 28, page_width, 18,
           "地址：[VnCs.\"Address\"]　　电话：[VnCs.\"PhoneCode\"]　　传真：[VnCs.\"Fax\"]", align="haCenter")
    t.memo("MemoTitle", 0, 46, page_width, 28, "　".join(title), size=18, bold=True, align="haCenter")
    t.line("LineTitle", page_width / 2 - 80, 74, 160)
    y = 82
    for r, row in enumerate(head_rows):
        x = 0
        for c, (label, expr) in enumerate(row):
            w = page_width / len(row)
            if label:
                t.memo(f"MemoHead{r}{c}", x, y, w, 20, f"{label}：{expr}")
            x += w
        y += 24
    t.height = y + 4
    bands.append(t)

    h = Band("TfrxHeader", "Header1", 24)
    d = Band("TfrxMasterData", "MasterData1", 22, "Lines")
    f = Band("TfrxFooter", "Footer1", 24 if not total_expr else 72)
    x = 0
    for i, (cap, fld, w, kind) in enumerate(lines):
        h.memo(f"MemoCap{i}", x, 0, w, 24, cap, bold=True, align="haCenter", frame=True, fill=15790320)
        text = fld if fld.startswith("[") else field("Lines", fld)
        d.memo(f"MemoLine{i}", x, 0, w, 22, text, frame=True, fmt="money" if kind == "money" else None,
               align="haRight" if kind in ("num", "money") else "haLeft", wrap=kind == "text")
        if fld == qty_field:
            f.memo(f"MemoSum{i}", x, 0, w, 24, f'[SUM(<Lines."{fld}">,MasterData1)]', frame=True, align="haRight",
                   bold=True)
        elif fld == amount_field:
            f.memo(f"MemoSum{i}", x, 0, w, 24, f'[SUM(<Lines."{fld}">,MasterData1)]', frame=True, align="haRight",
                   bold=True, fmt="money")
        x += w
    first_sum = next(i for i, c in enumerate(lines) if c[1] in (qty_field, amount_field))
    f.memo("MemoSumCap", 0, 0, sum(c[2] for c in lines[:first_sum]), 24, "合　计", bold=True, align="haCenter",
           frame=True)
    # blank framed cells keep the table closed between the sums
    x = 0
    for i, (cap, fld, w, kind) in enumerate(lines):
        if i >= first_sum and fld not in (qty_field, amount_field):
            f.memo(f"MemoSumBlank{i}", x, 0, w, 24, "", frame=True)
        x += w
    if total_expr:
        label, expr = total_expr
        f.memo("MemoTotal", 0, 30, page_width * 0.4, 20, f"{label}：[{expr}]", bold=True, fmt="money")
        f.memo("MemoCapital", page_width * 0.4, 30, page_width * 0.6, 20,
               f"金额大写：[Vn_MoneyCn({expr})]", bold=True)
        f.memo("MemoNote", 0, 52, page_width, 20, "备注：" + signatures[0])
    bands += [h, d, f]

    s = Band("TfrxReportSummary", "ReportSummary1", 40)
    names = signatures[1]
    w = page_width / len(names)
    for i, (label, expr) in enumerate(names):
        s.memo(f"MemoSign{i}", i * w, 14, w, 20, f"{label}：{expr}")
    bands.append(s)
    bands.append(page_footer(page_width))
    return bands


# ---------------------------------------------------------------- lists


def listing(title, columns, sums, page_width):
    bands = []
    t = Band("TfrxReportTitle", "ReportTitle1", 64)
    t.memo("MemoCompany", 0, 0, page_width, 24, field("VnCs", "Company"), size=14, bold=True, align="haCenter")
    t.memo("MemoTitle", 0, 24, page_width, 26, title, size=16, bold=True, align="haCenter")
    t.memo("MemoDate", 0, 46, page_width, 18, "打印日期：[Date]", align="haRight")
    bands.append(t)
    h = Band("TfrxHeader", "Header1", 24)
    d = Band("TfrxMasterData", "MasterData1", 22, "List")
    f = Band("TfrxFooter", "Footer1", 24)
    scale = page_width / sum(c[2] for c in columns)
    x = 0
    first_sum = None
    for i, (cap, fld, w, kind) in enumerate(columns):
        w = round(w * scale, 3)
        h.memo(f"MemoCap{i}", x, 0, w, 24, cap, bold=True, align="haCenter", frame=True, fill=15790320)
        text = fld if fld.startswith("[") else field("List", fld)
        d.memo(f"MemoLine{i}", x, 0, w, 22, text, frame=True, fmt="money" if kind == "money" else None,
               align="haRight" if kind in ("num", "money") else "haLeft")
        if fld in sums:
            if first_sum is None:
                first_sum = (i, x)
            f.memo(f"MemoSum{i}", x, 0, w, 24, f'[SUM(<List."{fld}">,MasterData1)]', frame=True, bold=True,
                   align="haRight", fmt="money" if kind == "money" else None)
        x += w
    if first_sum:
        f.memo("MemoSumCap", 0, 0, first_sum[1], 24, "合　计", bold=True, align="haCenter", frame=True)
    else:
        f.memo("MemoSumCap", 0, 0, page_width, 24, "共 [COUNT(MasterData1)] 条", align="haLeft", frame=True)
    bands += [h, d, f, page_footer(page_width)]
    return bands


# ---------------------------------------------------------------- definitions

P = "$SOFT_DATA."

DOCUMENTS = {
    "销售单": dict(
        key="SaHead_Id",
        head=f"select h.SaHead_Id, h.Sa_AutoNum, {date_of('h.Sa_Date', 'Sa_Date')}, h.ClientNo, h.ClientName, "
             f"c.Address, c.TelNo, h.PosiName, h.Operation, h.PayType, h.FpNo, h.Bz_SaHead, h.DisCount, h.Shr, "
             f"{money('h.TYsPrice', 'TYsPrice')}, {money('h.TSsPrice', 'TSsPrice')}, h.State "
             f"from V_Yw_SaHead h left join {P}Jb_Client c on c.Client_Id=h.ClientId where h.SaHead_Id=@1",
        lines=f"select g.GoodsNo, g.GoodsName, g.Depart, g.Unit, d.SaPc, d.SaNum, d.Sa_Price, "
              f"{money('d.SaNum*coalesce(d.DisCount_Detail,1)*d.Sa_Price', 'Amount')}, d.ReMark "
              f"from {P}Yw_SaDetail d left join {P}Jb_Goods g on g.Goods_Id=d.GoodsId_Sa "
              f"where d.SaMain_Id=@1 order by d.SaDetail_Id",
        rows=[[("单　　号", '[Head."Sa_AutoNum"]'), ("日　　期", '[Head."Sa_Date"]'), ("发票号", '[Head."FpNo"]')],
              [("客　　户", '[Head."ClientName"]'), ("电　　话", '[Head."TelNo"]'), ("仓　库", '[Head."PosiName"]')],
              [("客户地址", '[Head."Address"]'), ("付款方式", '[Head."PayType"]'), ("折　扣", '[Head."DisCount"]')]],
        columns=SALES_LINES, qty="SaNum", amount="Amount", total=("应收金额", '<Head."TSsPrice">'),
        note='[Head."Bz_SaHead"]',
        signatures=[("制单", '[Head."Operation"]'), ("审核", '[Head."Shr"]'), ("客户签收", "")]),
    "进货单": dict(
        key="InHead_ID",
        head=f"select h.InHead_ID, h.In_AutoNum, {date_of('h.In_Date', 'In_Date')}, "
             f"case when h.Yw_Type=2 then '代理产品进货' else '原料进货' end as YwName, h.ClientName, c.Address, "
             f"c.TelNo, h.PosiName, h.Operation, h.PayType, h.FpNo, h.Bz_InHead, h.Shr, "
             f"{money('h.TPrice', 'TPrice')}, h.State "
             f"from V_Yw_InHead h left join {P}Jb_Client c on c.Client_Id=h.ClientId where h.InHead_ID=@1",
        lines=f"select g.GoodsNo, g.GoodsName, g.Depart, g.Unit, d.InPc, d.InNum, d.In_Price, "
              f"{money('d.InNum*d.In_Price', 'Amount')}, d.ReMark "
              f"from {P}Yw_InDetail d left join {P}Jb_Goods g on g.Goods_Id=d.GoodsId_In "
              f"where d.InMain_Id=@1 order by d.InDetail_Id",
        rows=[[("单　　号", '[Head."In_AutoNum"]'), ("日　　期", '[Head."In_Date"]'), ("类　型", '[Head."YwName"]')],
              [("供 应 商", '[Head."ClientName"]'), ("电　　话", '[Head."TelNo"]'), ("仓　库", '[Head."PosiName"]')],
              [("付款方式", '[Head."PayType"]'), ("发 票 号", '[Head."FpNo"]'), ("", "")]],
        columns=[("序号", "[Line#]", 36, "num"), ("商品编号", "GoodsNo", 78, "text"), ("商品名称", "GoodsName", 150, "text"),
                 ("规格型号", "Depart", 88, "text"), ("单位", "Unit", 44, "text"), ("批次", "InPc", 70, "text"),
                 ("数量", "InNum", 70, "num"), ("单价", "In_Price", 80, "money"), ("金额", "Amount", 102, "money")],
        qty="InNum", amount="Amount", total=("进货金额", '<Head."TPrice">'), note='[Head."Bz_InHead"]',
        signatures=[("制单", '[Head."Operation"]'), ("审核", '[Head."Shr"]'), ("仓库签收", "")]),
    "生产入库单": dict(
        key="InHead_ID",
        head=f"select h.InHead_ID, h.In_AutoNum, {date_of('h.In_Date', 'In_Date')}, h.PosiName, h.Operation, "
             f"h.Bz_InHead, h.Shr, {money('h.TPrice', 'TPrice')}, h.State "
             f"from V_Yw_InHead h where h.InHead_ID=@1",
        lines=f"select g.GoodsNo, g.GoodsName, g.Depart, g.Unit, d.InPc, d.InNum, d.In_Price, "
              f"{money('d.InNum*d.In_Price', 'Amount')}, d.ReMark "
              f"from {P}Yw_InDetail d left join {P}Jb_Goods g on g.Goods_Id=d.GoodsId_In "
              f"where d.InMain_Id=@1 order by d.InDetail_Id",
        rows=[[("单　　号", '[Head."In_AutoNum"]'), ("日　　期", '[Head."In_Date"]'), ("入库仓库", '[Head."PosiName"]')]],
        columns=[("序号", "[Line#]", 36, "num"), ("成品编号", "GoodsNo", 80, "text"), ("成品名称", "GoodsName", 160, "text"),
                 ("规格型号", "Depart", 90, "text"), ("单位", "Unit", 44, "text"), ("批次", "InPc", 74, "text"),
                 ("数量", "InNum", 70, "num"), ("成本单价", "In_Price", 80, "money"), ("成本金额", "Amount", 84, "money")],
        qty="InNum", amount="Amount", total=("成本合计", '<Head."TPrice">'), note='[Head."Bz_InHead"]',
        signatures=[("制单", '[Head."Operation"]'), ("审核", '[Head."Shr"]'), ("仓库签收", "")]),
    "调拨单": dict(
        key="DbMain_ID",
        head=f"select h.DbMain_ID, h.Db_AutoNo, {date_of('h.Db_Date', 'Db_Date')}, h.PosiName_Out, h.PosiName_In, "
             f"h.Operation, h.Remark_Db, h.Shr, h.TNum, h.State from V_Yw_DbMain h where h.DbMain_ID=@1",
        lines=f"select g.GoodsNo, g.GoodsName, g.Depart, g.Unit, d.GoodsPc_Db, d.DbNum, d.ReMark_DbDetail "
              f"from {P}Yw_DbDetail d left join {P}Jb_Goods g on g.Goods_Id=d.GoodsId_Db "
              f"where d.DbMainId_Detail=@1 order by d.DbDetail_Id",
        rows=[[("单　　号", '[Head."Db_AutoNo"]'), ("日　　期", '[Head."Db_Date"]'), ("", "")],
              [("调出仓库", '[Head."PosiName_Out"]'), ("调入仓库", '[Head."PosiName_In"]'), ("", "")]],
        columns=[("序号", "[Line#]", 36, "num"), ("商品编号", "GoodsNo", 90, "text"), ("商品名称", "GoodsName", 170, "text"),
                 ("规格型号", "Depart", 100, "text"), ("单位", "Unit", 50, "text"), ("批次", "GoodsPc_Db", 90, "text"),
                 ("数量", "DbNum", 80, "num"), ("备注", "ReMark_DbDetail", 102, "text")],
        qty="DbNum", amount=None, total=None, note='[Head."Remark_Db"]',
        signatures=[("制单", '[Head."Operation"]'), ("审核", '[Head."Shr"]'), ("调出签字", ""), ("调入签字", "")]),
    "生产计划单": dict(
        key="ScHead_ID",
        head=f"select h.ScHead_ID, h.Sc_AutoNum, {date_of('h.Sc_Date', 'Sc_Date')}, h.Operation, h.Bz_ScHead, "
             f"h.TNum from V_Yw_ScPlanHead h where h.ScHead_ID=@1",
        lines=f"select g.GoodsNo, g.GoodsName, g.Depart, g.Unit, d.ScNum, d.ReMark "
              f"from {P}Yw_ScPlanDetail d left join {P}Jb_Goods g on g.Goods_Id=d.GoodsId_Sc "
              f"where d.ScMain_Id=@1 order by d.ScDetail_Id",
        rows=[[("单　　号", '[Head."Sc_AutoNum"]'), ("日　　期", '[Head."Sc_Date"]'), ("", "")]],
        columns=[("序号", "[Line#]", 36, "num"), ("成品编号", "GoodsNo", 100, "text"), ("成品名称", "GoodsName", 190, "text"),
                 ("规格型号", "Depart", 110, "text"), ("单位", "Unit", 60, "text"), ("计划数量", "ScNum", 100, "num"),
                 ("备注", "ReMark", 122, "text")],
        qty="ScNum", amount=None, total=None, note='[Head."Bz_ScHead"]',
        signatures=[("制单", '[Head."Operation"]'), ("生产负责人", ""), ("审核", "")]),
}

LISTS = {
    "销售单列表": (f"select Sa_AutoNum, {date_of('Sa_Date', 'Sa_Date')}, ClientName, PosiName, TNum, "
                   f"{money('TYsPrice', 'TYsPrice')}, {money('TSsPrice', 'TSsPrice')}, State, SkState, Operation "
                   f"from V_Yw_SaHead order by Sa_Date, SaHead_Id",
                   [("单号", "Sa_AutoNum", 120, "text"), ("日期", "Sa_Date", 80, "text"), ("客户", "ClientName", 150, "text"),
                    ("仓库", "PosiName", 80, "text"), ("数量", "TNum", 60, "num"), ("金额", "TYsPrice", 90, "money"),
                    ("应收", "TSsPrice", 90, "money"), ("状态", "State", 56, "text"), ("收款", "SkState", 56, "text"),
                    ("制单", "Operation", 80, "text")], ["TNum", "TYsPrice", "TSsPrice"], True),
    "进货单列表": (f"select In_AutoNum, {date_of('In_Date', 'In_Date')}, "
                   f"case when Yw_Type=2 then '代理产品进货' else '原料进货' end as YwName, ClientName, PosiName, TNum, "
                   f"{money('TPrice', 'TPrice')}, State, Operation from V_Yw_InHead where Yw_Type in (0,2) "
                   f"order by In_Date, InHead_ID",
                   [("单号", "In_AutoNum", 120, "text"), ("日期", "In_Date", 80, "text"), ("类型", "YwName", 90, "text"),
                    ("供应商", "ClientName", 150, "text"), ("仓库", "PosiName", 80, "text"), ("数量", "TNum", 60, "num"),
                    ("金额", "TPrice", 90, "money"), ("状态", "State", 56, "text"), ("制单", "Operation", 80, "text")],
                   ["TNum", "TPrice"], True),
    "生产入库单列表": (f"select In_AutoNum, {date_of('In_Date', 'In_Date')}, PosiName, TNum, {money('TPrice', 'TPrice')}, "
                       f"State, Operation from V_Yw_InHead where Yw_Type=1 order by In_Date, InHead_ID",
                       [("单号", "In_AutoNum", 130, "text"), ("日期", "In_Date", 90, "text"), ("仓库", "PosiName", 100, "text"),
                        ("数量", "TNum", 80, "num"), ("成本金额", "TPrice", 100, "money"), ("状态", "State", 70, "text"),
                        ("制单", "Operation", 90, "text")], ["TNum", "TPrice"], False),
    "调拨单列表": (f"select Db_AutoNo, {date_of('Db_Date', 'Db_Date')}, PosiName_Out, PosiName_In, TNum, State, Operation "
                   f"from V_Yw_DbMain order by Db_Date, DbMain_ID",
                   [("单号", "Db_AutoNo", 130, "text"), ("日期", "Db_Date", 90, "text"), ("调出仓库", "PosiName_Out", 110, "text"),
                    ("调入仓库", "PosiName_In", 110, "text"), ("数量", "TNum", 80, "num"), ("状态", "State", 70, "text"),
                    ("制单", "Operation", 90, "text")], ["TNum"], False),
    "生产计划单列表": (f"select Sc_AutoNum, {date_of('Sc_Date', 'Sc_Date')}, TNum, Operation, Bz_ScHead "
                       f"from V_Yw_ScPlanHead order by Sc_Date, ScHead_ID",
                       [("单号", "Sc_AutoNum", 130, "text"), ("日期", "Sc_Date", 90, "text"), ("计划数量", "TNum", 90, "num"),
                        ("制单", "Operation", 90, "text"), ("备注", "Bz_ScHead", 200, "text")], ["TNum"], False),
    "商品资料表": (f"select case when g.GoodsType=0 then '原材料' when g.GoodsType=1 then '生产成品' else '代理商品' end "
                   f"as GoodsKind, t.TypeName, g.GoodsNo, g.GoodsName, g.Depart, g.Unit, g.LastIn_Price, g.LastSa_Price, "
                   f"g.Bot_Num, g.Top_Num from {P}Jb_Goods g left join {P}Jb_GoodsType t on t.MeId=g.TypeId_Goods "
                   f"order by g.GoodsType, g.GoodsNo, g.Goods_Id",
                   [("类别", "GoodsKind", 70, "text"), ("分类", "TypeName", 80, "text"), ("编号", "GoodsNo", 90, "text"),
                    ("名称", "GoodsName", 150, "text"), ("规格型号", "Depart", 100, "text"), ("单位", "Unit", 44, "text"),
                    ("进价", "LastIn_Price", 76, "money"), ("售价", "LastSa_Price", 76, "money"),
                    ("库存下限", "Bot_Num", 64, "num"), ("库存上限", "Top_Num", 64, "num")], [], True),
    "客户资料表": (f"select ClientNo, ClientName, Persion, TelNo, Fax_NO, Address, cRemark from {P}Jb_Client "
                   f"where ClientType=0 order by ClientNo, Client_Id",
                   [("编号", "ClientNo", 80, "text"), ("名称", "ClientName", 170, "text"), ("联系人", "Persion", 70, "text"),
                    ("电话", "TelNo", 100, "text"), ("传真", "Fax_NO", 100, "text"), ("地址", "Address", 200, "text"),
                    ("备注", "cRemark", 100, "text")], [], True),
    "供应商资料表": (f"select ClientNo, ClientName, Persion, TelNo, Fax_NO, Address, cRemark from {P}Jb_Client "
                     f"where ClientType=1 order by ClientNo, Client_Id",
                     [("编号", "ClientNo", 80, "text"), ("名称", "ClientName", 170, "text"), ("联系人", "Persion", 70, "text"),
                      ("电话", "TelNo", 100, "text"), ("传真", "Fax_NO", 100, "text"), ("地址", "Address", 200, "text"),
                      ("备注", "cRemark", 100, "text")], [], True),
    "员工资料表": (f"select ZgNo, ZgName, Department, Xb, Zw, Lxdh, {date_of('Work_Date', 'Work_Date')}, "
                   f"case when UseSate=1 then '在职' else '离职' end as ZzState from {P}Jb_Staff order by ZgNo, Staff_Id",
                   [("工号", "ZgNo", 70, "text"), ("姓名", "ZgName", 90, "text"), ("部门", "Department", 100, "text"),
                    ("性别", "Xb", 44, "text"), ("职务", "Zw", 90, "text"), ("电话", "Lxdh", 110, "text"),
                    ("入职日期", "Work_Date", 90, "text"), ("状态", "ZzState", 60, "text")], [], False),
    "仓库资料表": (f"select PosiNo, PosiName, pFzr, pTelNo, Remark_Staff from {P}Jb_Posi order by PosiNo, Posi_Id",
                   [("编号", "PosiNo", 80, "text"), ("名称", "PosiName", 150, "text"), ("负责人", "pFzr", 90, "text"),
                    ("电话", "pTelNo", 120, "text"), ("备注", "Remark_Staff", 200, "text")], [], False),
    "库存表": (f"select g.GoodsNo, g.GoodsName, g.Depart, g.Unit, p.PosiName, k.KcNum, {money('k.KcAmount', 'KcAmount')} "
               f"from (select GoodsId_Kc, PosiId_Kc, sum(KcNum) as KcNum, sum(KcNum*coalesce(KcInPrice,0)) as KcAmount "
               f"from {P}Yw_KcData group by GoodsId_Kc, PosiId_Kc) k left join {P}Jb_Goods g on g.Goods_Id=k.GoodsId_Kc "
               f"left join {P}Jb_Posi p on p.Posi_Id=k.PosiId_Kc order by g.GoodsNo, p.PosiNo",
               [("编号", "GoodsNo", 90, "text"), ("名称", "GoodsName", 160, "text"), ("规格型号", "Depart", 100, "text"),
                ("单位", "Unit", 50, "text"), ("仓库", "PosiName", 100, "text"), ("库存数量", "KcNum", 80, "num"),
                ("库存金额", "KcAmount", 100, "money")], ["KcNum", "KcAmount"], False),
    "分批库存表": (f"select g.GoodsNo, g.GoodsName, g.Unit, p.PosiName, k.Pc, k.KcNum, k.KcInPrice, "
                   f"{money('k.KcNum*coalesce(k.KcInPrice,0)', 'KcAmount')} from {P}Yw_KcData k "
                   f"left join {P}Jb_Goods g on g.Goods_Id=k.GoodsId_Kc left join {P}Jb_Posi p on p.Posi_Id=k.PosiId_Kc "
                   f"order by g.GoodsNo, p.PosiNo, k.KcData_Id",
                   [("编号", "GoodsNo", 90, "text"), ("名称", "GoodsName", 160, "text"), ("单位", "Unit", 50, "text"),
                    ("仓库", "PosiName", 100, "text"), ("批次", "Pc", 90, "text"), ("数量", "KcNum", 80, "num"),
                    ("单位成本", "KcInPrice", 80, "money"), ("金额", "KcAmount", 100, "money")], ["KcNum", "KcAmount"], True),
    "工资表": (f"select ZgNo, ZgName, {date_of('Work_Date', 'Work_Date')}, Hr_Num, HrWages, Jj_Num, JjWages, Tcgz, TWages "
               f"from {P}V_L_Wages order by Work_Date, Wages_Id",
               [("工号", "ZgNo", 70, "text"), ("姓名", "ZgName", 90, "text"), ("日期", "Work_Date", 90, "text"),
                ("工时", "Hr_Num", 60, "num"), ("计时工资", "HrWages", 90, "money"), ("计件数", "Jj_Num", 60, "num"),
                ("计件工资", "JjWages", 90, "money"), ("提成", "Tcgz", 80, "money"), ("合计", "TWages", 90, "money")],
               ["HrWages", "JjWages", "Tcgz", "TWages"], True),
}

# Module captions (list sections of Report.ini) and what each offers; Y = ticked.
MODULES = [
    ("销售管理", [("销售单", "Y"), ("销售单列表", "N")]),
    ("原料进货管理", [("进货单", "Y"), ("进货单列表", "N")]),
    ("代理产品进货管理", [("进货单", "Y"), ("进货单列表", "N")]),
    ("生产入库管理", [("生产入库单", "Y"), ("生产入库单列表", "N")]),
    ("调拨管理", [("调拨单", "Y"), ("调拨单列表", "N")]),
    ("生产计划管理", [("生产计划单", "Y"), ("生产计划单列表", "N")]),
    ("原材料信息", [("商品资料表", "Y")]),
    ("代理商品信息", [("商品资料表", "Y")]),
    ("生产成品信息", [("商品资料表", "Y")]),
    ("客户信息", [("客户资料表", "Y")]),
    ("供应商信息", [("供应商资料表", "Y")]),
    ("员工资料", [("员工资料表", "Y")]),
    ("仓库信息", [("仓库资料表", "Y")]),
    ("库存管理", [("库存表", "Y")]),
    ("库存管理(分批)", [("分批库存表", "Y")]),
    ("工资管理", [("工资表", "Y")]),
    ("POS销售管理", [("销售单列表", "Y")]),
    ("通用模板管理", [("销售单", "Y"), ("销售单列表", "N")]),
]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../dist/Report")
    os.makedirs(out_dir, exist_ok=True)
    ini = ["; Report definitions. Generated by tools/reporttemplates/make_templates.py: change them there.",
           "; List sections (module captions): the reports the print dialog offers, Y = ticked.",
           "; Template sections: DS_NUM, SQLi (@j = the caller's column MKEYj, bound as a parameter),",
           "; MKEY_NUM (0: no keys), DS_ALIASi (the data set name in the template).",
           "", "[FLAG]", "; The button shows for users holding the right 报表设计.", "ShowDesign=Y", "",
           "; Report name -> template name, for lists that print one template under another name.",
           "[打印转换]", ""]
    for module, reports in MODULES:
        ini.append(f"[{module}]")
        ini += [f"{r}={flag}" for r, flag in reports]
        ini.append("")
    for name, d in DOCUMENTS.items():
        ini += [f"[{name}]", "DS_NUM=2", f"SQL1={d['head']}", "DS_ALIAS1=Head", f"SQL2={d['lines']}",
                "DS_ALIAS2=Lines", "MKEY_NUM=1", f"MKEY1={d['key']}", ""]
        page_width = mm(190)
        bands = document(name, d["rows"], d["columns"], d["qty"], d["amount"], d["total"],
                         (d["note"], d["signatures"]), page_width)
        write_template(os.path.join(out_dir, name + ".fr3"), ["Head", "Lines"], bands)
    for name, (sql, columns, sums, landscape) in LISTS.items():
        ini += [f"[{name}]", "DS_NUM=1", f"SQL1={sql}", "DS_ALIAS1=List", "MKEY_NUM=0", ""]
        page_width = mm(277 if landscape else 190)
        write_template(os.path.join(out_dir, name + ".fr3"), ["List"], listing(name, columns, sums, page_width),
                       landscape)
    with open(os.path.join(out_dir, "Report.ini"), "w", encoding="utf-8") as f:
        f.write("\n".join(ini))


if __name__ == "__main__":
    main()
