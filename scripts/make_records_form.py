#!/usr/bin/env python3
"""Writes forms/BalanceListDialog.ui, the records dialog's form.

Each record page is a grid of fixed labels (a header row and ten rows of
"/" cells) under a pager bar; the grids come from the column tables below.
The output is committed; run this again after changing a table.
"""
import os
import xml.etree.ElementTree as ET

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "forms", "BalanceListDialog.ui")


def style_cells(weight, right, bottom=1):
    return ('font: %s 16px "微软雅黑";\ncolor: rgb(220, 217, 209);border:1px solid #3d3a34;\n'
            'border-left-width:0px;\nborder-top-width:0px;\nborder-right-width:%dpx;\n'
            'border-bottom-width:%dpx;' % (weight, right, bottom))


HEADER = style_cells("900", 1)
LAST_HEADER = style_cells("900", 0)
CELL = style_cells("00", 1)
LAST_CELL = style_cells("00", 0)

FIRST_PAGE = ('font: 00 14px "微软雅黑";\ncolor: rgb(220, 217, 209);border:1px solid #3d3a34;\n'
              'border-left-width:0px;\nborder-top-width:0px;\nborder-right-width:1px;\nborder-bottom-width:0px;')
LAST_PAGE = ('font: 00 14px "微软雅黑";\ncolor: rgb(220, 217, 209);border:1px solid #3d3a34;\n'
             'border-left-width:0px;\nborder-top-width:0px;\nborder-right-width:0px;\nborder-bottom-width:0px;')
ARROW = ('border:1px solid #3d3a34;\nborder-left-width:0px;\nborder-top-width:0px;\n'
         'border-right-width:1px;\nborder-bottom-width:0px;')


def page_number_style(left):
    return ('\nQRadioButton{font: 00 14px "微软雅黑";\nborder:1px solid #3d3a34;\n'
            'border-left-width:%dpx;\nborder-top-width:1px;\nborder-right-width:1px;\n'
            'border-bottom-width:1px;color: rgb(0, 170, 255);\n}\n'
            'QRadioButton::indicator {\n\tbackground-color: rgba(46, 44, 39 ,0.9);\n'
            '   width: 0px;\n   height: 0px;\n}\n'
            'QRadioButton::unchecked {\ncolor:#f7f3ea;\n\tbackground-color: rgba(46, 44, 39 ,0.9)\n}\n'
            'QRadioButton::checked {\ncolor:#554f44;\n\tbackground-color:#ffcf2d; \n}\n' % left)


def bar_style(name):
    return ('#%s\n{\n\tbackground-color: rgba(46, 44, 39 ,0.9);border:1px solid #3d3a34;\n'
            'border-radius:3px;\n}' % name)


FRAME_STYLE = ("#%s {\n\n\tborder:1px solid  rgba(61, 58, 52,0.9);\n  \tborder-radius:3px;\n"
               "\tbackground-color: rgba(46, 44, 39 ,0.9);\n}\n")
TAB_STYLE = ('QRadioButton{font: 999 18px "微软雅黑";\n\n}\nQRadioButton::indicator {\n   width: 0px;\n'
             '   height: 0px;\n   border: none;\n   image: none;\n}\nQRadioButton::unchecked {\ncolor:#f7f3ea;\n\n}\n'
             'QRadioButton::checked {\ncolor:#ffcf2d;\n}\n')

# Each record page: its stack page, table frame, cell size, columns
# (x, width, header label, caption, cell stem), cell suffix and pager bar.
PAGES = [
    dict(page="page", page_style="#page {\n\n\tbackground-color: rgba(46, 44, 39 ,0.9);\n}\n",
         table="widget", table_w=792,
         table_style="#widget\n{\nbackground-color: rgba(25, 20, 4,0.7);border:1px solid #3d3a34;\n"
                     "border-radius:3px;\n}",
         height=50, last_styles=True, suffix="",
         columns=[(1, 112, "label", "充值金额", "Jiner"),
                  (114, 112, "label_23", "抵扣积分", "DiKou"),
                  (227, 112, "label_24", "实付金额", "ShiJiJin"),
                  (340, 112, "label_25", "到账云币", "GetYunBi"),
                  (453, 112, "label_49", "充值方式", "ChongZhi"),
                  (566, 112, "label_61", "充值状态", "ZhuangTai"),
                  (679, 112, "label_62", "到账时间", "DaoZhangTime")],
         bar="widget_4", bar_layout="horizontalLayout_3", numbers_layout="horizontalLayout_4",
         first="pushButton_5", left="pushButton_14", left_icon=False, numbers=range(19, 24),
         right="pushButton_21", last="pushButton_22", bar_first=False),
    dict(page="page_2", page_style="#page_2 {\n\tbackground-color: rgba(46, 44, 39 ,0.9);\n}\n",
         table="widget_2", table_w=792,
         table_style="#widget_2\n\n{\nbackground-color: rgba(25, 20, 4,0.7);border:1px solid #3d3a34;\n"
                     "border-left-width:1px;\nborder-top-width:1px;\nborder-right-width:1px;\n"
                     "border-bottom-width:1px;border-radius:3px;\n}",
         height=50, last_styles=True, suffix="",
         columns=[(1, 205, "label_83", "订单号", "DingDanHao"),
                  (207, 116, "label_84", "配置", "PeiZhi"),
                  (324, 116, "XiaoFeiFangShi", "消费方式", "XiaoFeiFangShi"),
                  (441, 116, "XiaoHaoYunBi", "消耗云币", "XiaoHaoYunBi"),
                  (558, 116, "label_87", "上机时间", "ShangJiTime"),
                  (675, 116, "label_88", "下机时间", "XiaJiTime")],
         bar="widget_3", bar_layout="horizontalLayout_2", numbers_layout="horizontalLayout",
         first="pushButton_3", left="pushButton_13", left_icon=True, numbers=range(14, 19),
         right="pushButton_19", last="pushButton_20", bar_first=False),
    dict(page="page_4", page_style="#page_4 {\n\tbackground-color: rgba(46, 44, 39 ,0.9);\n}\n",
         table="widget_9", table_w=800,
         table_style="#widget_9\n{\nbackground-color: rgba(25, 20, 4,0.7);border:1px solid #3d3a34;\n"
                     "border-radius:3px;\n}",
         height=50, last_styles=False, suffix="_2",
         columns=[(1, 133, "label_2", "周期卡", "Jiner"),
                  (134, 133, "label_26", "兑换码", "DiKou"),
                  (267, 133, "label_27", "价格", "ShiJiJin"),
                  (400, 133, "label_28", "时长", "GetYunBi"),
                  (534, 133, "label_50", "购买时间", "ChongZhi"),
                  (667, 133, "label_63", "失效时间", "ZhuangTai")],
         bar="widget_6", bar_layout="horizontalLayout_5", numbers_layout="horizontalLayout_6",
         first="pushButton_8", left="pushButton_15", left_icon=True, numbers=range(24, 29),
         right="pushButton_23", last="pushButton_24", bar_first=False),
    dict(page="page_5", page_style="#page_5 {\n\tbackground-color: rgba(46, 44, 39 ,0.9);\n}\n",
         table="widget_8", table_w=800,
         table_style="#widget_8\n\n{\nbackground-color: rgba(25, 20, 4,0.7);border:1px solid #3d3a34;\n"
                     "border-radius:3px;\n}",
         height=50, last_styles=False, suffix="_3",
         columns=[(1, 133, "label_3", "上机配置", "Jiner"),
                  (134, 133, "label_29", "消费方式", "DiKou"),
                  (267, 133, "label_30", "消耗时长", "ShiJiJin"),
                  (400, 133, "label_31", "剩余时长", "GetYunBi"),
                  (534, 133, "label_51", "购买时间", "ChongZhi"),
                  (667, 133, "label_64", "失效时间", "ZhuangTai")],
         bar="widget_7", bar_layout="horizontalLayout_7", numbers_layout="horizontalLayout_8",
         first="pushButton_9", left="pushButton_16", left_icon=True, numbers=range(29, 34),
         right="pushButton_25", last="pushButton_26", bar_first=True),
]

spacer_count = 0


def prop(parent, name, kind, value, notr=False):
    p = ET.SubElement(parent, "property", name=name)
    if kind == "string":
        s = ET.SubElement(p, "string")
        if notr:
            s.set("notr", "true")
        s.text = value
    elif kind == "number":
        ET.SubElement(p, "number").text = str(value)
    elif kind == "bool":
        ET.SubElement(p, "bool").text = "true" if value else "false"
    elif kind == "rect":
        r = ET.SubElement(p, "rect")
        for k, v in zip(("x", "y", "width", "height"), value):
            ET.SubElement(r, k).text = str(v)
    elif kind == "size":
        s = ET.SubElement(p, "size")
        ET.SubElement(s, "width").text = str(value[0])
        ET.SubElement(s, "height").text = str(value[1])
    elif kind == "set":
        ET.SubElement(p, "set").text = value
    elif kind == "enum":
        ET.SubElement(p, "enum").text = value
    return p


def widget(parent, cls, name):
    return ET.SubElement(parent, "widget", {"class": cls, "name": name})


def layout(parent, cls, name, spacing=None, margins=None):
    lay = ET.SubElement(parent, "layout", {"class": cls, "name": name})
    if spacing is not None:
        prop(lay, "spacing", "number", spacing)
    if margins is not None:
        for side, value in zip(("leftMargin", "topMargin", "rightMargin", "bottomMargin"), margins):
            if value is not None:
                prop(lay, side, "number", value)
    return lay


def item(lay):
    return ET.SubElement(lay, "item")


def spacer(lay):
    global spacer_count
    spacer_count += 1
    name = "horizontalSpacer" if spacer_count == 1 else "horizontalSpacer_%d" % spacer_count
    s = ET.SubElement(item(lay), "spacer", name=name)
    prop(s, "orientation", "enum", "Qt::Horizontal")
    prop(s, "sizeType", "enum", "QSizePolicy::Expanding")
    prop(s, "sizeHint", "size", (40, 20)).set("stdset", "0")


def fixed(w, size):
    prop(w, "minimumSize", "size", size)
    prop(w, "maximumSize", "size", size)


def label(parent, name, geom, style, text):
    w = widget(parent, "QLabel", name)
    prop(w, "geometry", "rect", geom)
    fixed(w, geom[2:])
    prop(w, "styleSheet", "string", style, notr=True)
    prop(w, "text", "string", text)
    prop(w, "alignment", "set", "Qt::AlignCenter")
    prop(w, "wordWrap", "bool", True)


def push(lay, name, size, style, text, icon_size=False):
    w = widget(item(lay), "QPushButton", name)
    fixed(w, size)
    prop(w, "styleSheet", "string", style, notr=True)
    prop(w, "text", "string", text)
    if icon_size:
        prop(w, "iconSize", "size", (5, 10))
    prop(w, "flat", "bool", True)
    return w


def pager(page_widget, p):
    bar = widget(page_widget, "QWidget", p["bar"])
    prop(bar, "geometry", "rect", (240, 580, 310, 30))
    prop(bar, "maximumSize", "size", (310, 30))
    prop(bar, "styleSheet", "string", bar_style(p["bar"]), notr=True)
    lay = layout(bar, "QHBoxLayout", p["bar_layout"], 0, (0, 0, 0, 0))
    spacer(lay)
    first = push(lay, p["first"], (50, 30), FIRST_PAGE, "首页")
    prop(first, "default", "bool", True)
    push(lay, p["left"], (30, 30), ARROW, "", icon_size=p["left_icon"])
    numbers = layout(item(lay), "QHBoxLayout", p["numbers_layout"], 0)
    for k, n in enumerate(p["numbers"], start=1):
        w = widget(item(numbers), "QRadioButton", "radioButton_%d" % n)
        fixed(w, (30, 30))
        prop(w, "styleSheet", "string", page_number_style(1 if k == 4 else 0), notr=True)
        prop(w, "text", "string", " %d" % k)
    push(lay, p["right"], (30, 30), ARROW, "")
    push(lay, p["last"], (50, 30), LAST_PAGE, "尾页")
    spacer(lay)


def table(page_widget, p):
    t = widget(page_widget, "QWidget", p["table"])
    prop(t, "geometry", "rect", (15, 10, p["table_w"], 550))
    prop(t, "minimumSize", "size", (p["table_w"], 0))
    prop(t, "maximumSize", "size", (p["table_w"], 550))
    prop(t, "styleSheet", "string", p["table_style"], notr=True)
    cols = p["columns"]
    for i, (x, w, header, caption, _stem) in enumerate(cols):
        last = p["last_styles"] and i == len(cols) - 1
        label(t, header, (x, 0, w, 50), LAST_HEADER if last else HEADER, caption)
    for row in range(1, 11):
        for i, (x, w, _header, _caption, stem) in enumerate(cols):
            last = p["last_styles"] and i == len(cols) - 1
            label(t, "%s%d%s" % (stem, row, p["suffix"]), (x, 50 * row, w, 50), LAST_CELL if last else CELL, "/")


def build():
    ui = ET.Element("ui", version="4.0")
    ET.SubElement(ui, "class").text = "BalanceListDialogClass"
    dialog = widget(ui, "QDialog", "BalanceListDialogClass")
    prop(dialog, "geometry", "rect", (0, 0, 860, 722))
    fixed(dialog, (860, 722))
    prop(dialog, "windowTitle", "string", "m_tableWidget")
    prop(dialog, "styleSheet", "string", FRAME_STYLE % "BalanceListDialogClass", notr=True)

    grid = layout(dialog, "QGridLayout", "gridLayout", 0, (0, 0, 0, 0))
    frame_item = ET.SubElement(grid, "item", row="0", column="0", rowspan="1", colspan="1")
    frame = widget(frame_item, "QWidget", "widget_13")
    prop(frame, "styleSheet", "string", FRAME_STYLE % "widget_13", notr=True)
    outer = layout(frame, "QVBoxLayout", "verticalLayout_5", 6, (11, 11, 11, 11))
    column = layout(item(outer), "QVBoxLayout", "verticalLayout", 0)

    title = layout(item(column), "QHBoxLayout", "horizontalLayout_90", 6)
    spacer(title)
    close = widget(item(title), "QPushButton", "pushButton_4")
    fixed(close, (20, 15))
    prop(close, "styleSheet", "string", "border-image: url(:/ui/icon_home_close.png);", notr=True)
    prop(close, "text", "string", "")

    tabs = widget(item(column), "QWidget", "widget_5")
    prop(tabs, "minimumSize", "size", (0, 40))
    prop(tabs, "maximumSize", "size", (16777215, 40))
    tab_row = layout(tabs, "QHBoxLayout", "horizontalLayout_11", 6, (15, -1, -1, -1))
    for layout_name, buttons, trailing in (("horizontalLayout_9", (("pushButton_6", "云币消费"),
                                                                    ("pushButton_7", "周期卡消费")), False),
                                           ("horizontalLayout_10", (("pushButton_10", "云币充值"),
                                                                     ("pushButton_11", "周期卡充值")), True)):
        group = layout(item(tab_row), "QHBoxLayout", layout_name, 6)
        for name, caption in buttons:
            b = widget(item(group), "QRadioButton", name)
            prop(b, "styleSheet", "string", TAB_STYLE, notr=True)
            prop(b, "text", "string", caption)
        if trailing:
            spacer(group)

    stack = widget(item(column), "QStackedWidget", "stackedWidget")
    prop(stack, "currentIndex", "number", 3)
    for p in PAGES:
        page = widget(stack, "QWidget", p["page"])
        prop(page, "styleSheet", "string", p["page_style"], notr=True)
        if p["bar_first"]:
            pager(page, p)
            table(page, p)
        else:
            table(page, p)
            pager(page, p)

    ET.SubElement(ui, "resources")
    ET.SubElement(ui, "connections")
    ET.indent(ui, space=" ")
    with open(OUT, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(ET.tostring(ui, encoding="unicode"))
        f.write("\n")


if __name__ == "__main__":
    build()
