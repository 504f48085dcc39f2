#!/usr/bin/env python3
"""Writes the shipped statistics templates dist/HqTjbb/<report>.fr3.

Each page: the company and report name, the period (VnCs.TjQx), a table of
the report's data set TJ with a footer of sums, and a chart of the amount
per row. Run from the repository root after changing a layout here.
"""
import os
from xml.sax.saxutils import quoteattr

PX_PER_MM = 96 / 25.4
PAGE_WIDTH_MM = 190  # A4 portrait inside 10 mm margins
AMOUNT = "%.2f"

# report: (chart type, chart title, label field, [(caption, field, width mm, format, summed)])
REPORTS = {
    "客户销售统计": ("bar", "客户销售金额", "ClientName", [
        ("客户编号", "ClientNo", 30, "", False),
        ("客户名称", "ClientName", 62, "", False),
        ("单据数", "DjNum", 22, "", True),
        ("销售数量", "SaNum", 32, "", True),
        ("销售金额", "Je", 44, AMOUNT, True)]),
    "商品销售统计": ("bar", "商品销售金额", "GoodsName", [
        ("商品编号", "GoodsNo", 30, "", False),
        ("商品名称", "GoodsName", 64, "", False),
        ("单位", "Unit", 20, "", False),
        ("销售数量", "SaNum", 32, "", True),
        ("销售金额", "Je", 44, AMOUNT, True)]),
    "月度销售统计": ("line", "每月销售金额", "SaMonth", [
        ("月份", "SaMonth", 40, "", False),
        ("单据数", "DjNum", 40, "", True),
        ("销售数量", "SaNum", 50, "", True),
        ("销售金额", "Je", 60, AMOUNT, True)]),
    "供应商进货统计": ("bar", "供应商进货金额", "ClientName", [
        ("供应商编号", "ClientNo", 30, "", False),
        ("供应商名称", "ClientName", 62, "", False),
        ("单据数", "DjNum", 22, "", True),
        ("进货数量", "InNum", 32, "", True),
        ("进货金额", "Je", 44, AMOUNT, True)]),
    "仓库库存金额统计": ("bar", "各仓库库存金额", "PosiName", [
        ("仓库编号", "PosiNo", 30, "", False),
        ("仓库名称", "PosiName", 62, "", False),
        ("商品种数", "GoodsNum", 22, "", True),
        ("库存数量", "KcNum", 32, "", True),
        ("库存金额", "Je", 44, AMOUNT, True)]),
}


def px(mm):
    return "%g" % round(mm * PX_PER_MM, 4)


def attrs(**values):
    return " ".join("%s=%s" % (k.replace("_", "."), quoteattr(str(v))) for k, v in values.items())


def memo(name, left, top, width, height, text, size=9, bold=False, align="haLeft", frame=False,
         fill=None, fmt=""):
    a = dict(Name=name, Left=px(left), Top=px(top), Width=px(width), Height=px(height),
             Font_Charset="134", Font_Color="0", Font_Height=str(-round(size * 96 / 72)),
             Font_Name="宋体", Font_Style="1" if bold else "0", HAlign=align, VAlign="vaCenter",
             Text=text)
    if frame:
        a["Frame_Typ"] = "15"
    if fill:
        a["Color"] = fill
    if fmt:
        a["DisplayFormat_FormatStr"] = fmt
        a["DisplayFormat_Kind"] = "fkNumeric"
    return "      <TfrxMemoView %s/>\n" % attrs(**a)


def band(kind, name, top, height, body, extra=""):
    return ('    <%s Name="%s" Top="%s" Height="%s" Width="%s"%s>\n%s    </%s>\n'
            % (kind, name, px(top), px(height), px(PAGE_WIDTH_MM), extra, body, kind))


def template(report, spec):
    chart_type, chart_title, label_field, columns = spec
    gray = "15000804"  # light gray, BGR as the format stores colours
    title = (memo("Company", 0, 0, PAGE_WIDTH_MM, 9, '[VnCs."Company"]', 15, True, "haCenter")
             + memo("Title", 0, 10, PAGE_WIDTH_MM, 8, '[VnCs."ReportName"]', 13, True, "haCenter")
             + memo("Period", 0, 20, 120, 6, '统计期间：[VnCs."TjQx"]', 9))
    header = ""
    rows = ""
    sums = ""
    left = 0
    for i, (caption, field, width, fmt, summed) in enumerate(columns):
        align = "haRight" if summed else "haLeft"
        header += memo("H%d" % i, left, 0, width, 7, caption, 9, True, "haCenter", True, gray)
        rows += memo("D%d" % i, left, 0, width, 6.5, '[TJ."%s"]' % field, 9, False, align, True,
                     fmt=fmt)
        if i == 0:
            sums += memo("S%d" % i, left, 0, width, 7, "合计", 9, True, "haCenter", True)
        elif summed:
            sums += memo("S%d" % i, left, 0, width, 7, '[SUM(<TJ."%s">,MasterData1)]' % field, 9,
                         True, align, True, fmt=fmt)
        else:
            sums += memo("S%d" % i, left, 0, width, 7, "", 9, False, align, True)
        left += width
    chart = ("      <TfrxChartView %s/>\n"
             % attrs(Name="Chart1", Left=px(0), Top=px(4), Width=px(PAGE_WIDTH_MM), Height=px(95),
                     ChartType=chart_type, ChartTitle=chart_title, ChartDataSet="TJ",
                     LabelField=label_field, ValueField="Je"))
    footer = memo("PageNo", 0, 1, PAGE_WIDTH_MM, 6, "第 [Page#] 页 共 [TotalPages#] 页", 9, False,
                  "haCenter")
    page = (band("TfrxReportTitle", "ReportTitle1", 0, 28, title)
            + band("TfrxHeader", "Header1", 30, 7, header)
            + band("TfrxMasterData", "MasterData1", 40, 6.5, rows,
                   ' DataSet="TJ" DataSetName="TJ"')
            + band("TfrxFooter", "Footer1", 50, 7, sums)
            + band("TfrxReportSummary", "ReportSummary1", 60, 100, chart)
            + band("TfrxPageFooter", "PageFooter1", 170, 8, footer))
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<TfrxReport Version="4.9" ReportOptions.Name=%s>\n'
            '  <Datasets>\n    <item DataSet="TJ" DataSetName="TJ"/>\n'
            '    <item DataSet="VnCs" DataSetName="VnCs"/>\n  </Datasets>\n'
            '  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" '
            'LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">\n'
            '%s  </TfrxReportPage>\n</TfrxReport>\n' % (quoteattr(report), page))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dist", "HqTjbb")
    for report, spec in REPORTS.items():
        with open(os.path.join(root, report + ".fr3"), "w", encoding="utf-8") as f:
            f.write(template(report, spec))


if __name__ == "__main__":
    main()
