#!/usr/bin/env python3
"""Writes the two sign-in forms, forms/SignInDialog.ui (the calendar) and
forms/Qiandao.ui (the month-card sign-in), whose grids of day cells are too
regular to keep by hand. The .ui files are committed; run this again after
changing a form here."""
import os
from xml.sax.saxutils import escape

FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "forms")
MAX = 16777215


# ---- .ui building blocks ----------------------------------------------------

def prop(name, value, stdset=True):
    extra = "" if stdset else ' stdset="0"'
    return f'<property name="{name}"{extra}>{value}</property>'


def string(text):
    return f"<string>{escape(text)}</string>"


def size(w, h):
    return f"<size><width>{w}</width><height>{h}</height></size>"


def number(n):
    return f"<number>{n}</number>"


def fixed(w, h):
    return [prop("minimumSize", size(w, h)), prop("maximumSize", size(w, h))]


def minimum(w, h):
    return [prop("minimumSize", size(w, h))]


def maximum(w, h):
    return [prop("maximumSize", size(w, h))]


def style(sheet):
    return [prop("styleSheet", string(sheet))]


def text(t):
    return [prop("text", string(t))]


def flat():
    return [prop("flat", "<bool>true</bool>")]


class Names:
    """Spacer names as the designer numbers them."""

    def __init__(self):
        self.count = {}

    def next(self, base):
        n = self.count.get(base, 0) + 1
        self.count[base] = n
        return base if n == 1 else f"{base}_{n}"


names = Names()


def widget(cls, name, props=(), layout=None):
    body = "".join(props) + (layout or "")
    return f'<widget class="{cls}" name="{name}">{body}</widget>'


def spacer(horizontal, w, h, size_type):
    name = names.next("horizontalSpacer" if horizontal else "verticalSpacer")
    orientation = "Qt::Horizontal" if horizontal else "Qt::Vertical"
    body = prop("orientation", f"<enum>{orientation}</enum>")
    if size_type != "Expanding":
        body += prop("sizeType", f"<enum>QSizePolicy::{size_type}</enum>")
    body += prop("sizeHint", size(w, h), stdset=False)
    return f'<spacer name="{name}">{body}</spacer>'


def hstretch(w=40, h=20):
    return spacer(True, w, h, "Expanding")


def vstretch(w=20, h=40):
    return spacer(False, w, h, "Expanding")


def hgap(n, h=20):
    return spacer(True, n, h, "Fixed")


def vgap(n, w=20):
    return spacer(False, w, n, "Fixed")


def layout(cls, name, items, spacing=None, margins=None, stretch=None, grid=None):
    attrs = f' class="{cls}" name="{name}"'
    if stretch:
        attrs += f' stretch="{stretch}"'
    body = ""
    if spacing is not None:
        body += prop("spacing", number(spacing))
    if grid:
        body += prop("horizontalSpacing", number(grid[0])) + prop("verticalSpacing", number(grid[1]))
    if margins:
        for side, value in zip(("leftMargin", "topMargin", "rightMargin", "bottomMargin"), margins):
            if value is not None:
                body += prop(side, number(value))
    for item in items:
        if isinstance(item, tuple):  # grid item: (row, column, colspan, element)
            row, column, span, element = item
            where = f' row="{row}" column="{column}"'
            if span > 1:
                where += f' rowspan="1" colspan="{span}"'
            body += f"<item{where}>{element}</item>"
        else:
            body += f"<item>{item}</item>"
    return f"<layout{attrs}>{body}</layout>"


def hbox(name, items, **kw):
    return layout("QHBoxLayout", name, items, **kw)


def vbox(name, items, **kw):
    return layout("QVBoxLayout", name, items, **kw)


def rich(paragraphs, align=None, span=None):
    """A designer rich text: one paragraph per line, each with the same format."""
    a = f' align="{align}"' if align else ""
    out = []
    for p in paragraphs:
        inner = f'<span style=" {span}">{p}</span>' if span else p
        out.append(f"<p{a}>{inner}</p>")
    return text("<html><head/><body>" + "".join(out) + "</body></html>")


def custom(cls, base, header):
    return (f"<customwidget><class>{cls}</class><extends>{base}</extends>"
            f"<header>{header}</header></customwidget>")


def document(form_class, root, customs=""):
    extra = f"<customwidgets>{customs}</customwidgets>" if customs else ""
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0">'
            f"<class>{form_class}</class>{root}{extra}<resources/><connections/></ui>\n")


def write(file_name, xml):
    # One element per line keeps diffs of the committed forms readable.
    xml = xml.replace("><", ">\n<").replace("<string>\n<", "<string><")
    with open(os.path.join(FORMS, file_name), "w", encoding="utf-8") as out:
        out.write(xml)


# ---- daily sign-in calendar ---------------------------------------------------

S3 = 'font: 75 10pt "微软雅黑";'
S4 = 'color: #429bff;font: 75 16pt  "微软雅黑";'
S5 = ('QPushButton\n{\n \tfont: 75 11pt "微软雅黑";\n    color:#ffffff;\n\tborder-image: url(:/ui/bg_btn_2.png);\n'
      '    border-radius:3px;\n}\nQPushButton:hover\n{\n   \n}\n\nQPushButton:pressed\n{\n\n'
      '    padding-right:3px;\n    padding-bottom:3px;\n}')
S6 = ('QPushButton\n\n{\n    font-family:Microsoft Yahei;\n    color:white;\n   \tfont: 75 12pt "微软雅黑";\n'
      '\timage: url(:/ui/signin.png);\n    background-color:rgb(35, 40, 65);\n    border-radius:18px;\n'
      '\tborder:1px solid #373d58;\n\t\n}\nQPushButton:hover\n{\n\n  }\n\nQPushButton:pressed\n{\n\n'
      '    padding-right:3px;\n    padding-bottom:3px;\n}')
S7 = 'color: #eca033;font: 75 10pt  "微软雅黑";'
S8 = "background-color: rgb(73, 79, 113);"
S9 = 'color: #d0d6f8;font: 75 10pt  "微软雅黑";'
S11 = 'font: 75 11pt "微软雅黑";'
S12 = 'font: 75 16pt "微软雅黑";'
S13 = "border-image: url(:/ui/icon_close_sm_3.png);"
S14 = "#widget_2 {border-image: url(:/ui/bg_calendar.png);}"
S15 = ('\nQPushButton\n{\n \tfont: 75 10pt "微软雅黑";\n    color:#429bff;\n     background-color:rgb(57, 63, 87);\n\n'
       '    border-radius:3px;\n}\nQPushButton:hover\n{\n   \n}\n\nQPushButton:pressed\n{\n'
       '    background-color:rgb(57, 63, 87);\n    padding-left:3px;\n    padding-top:3px;\n}')
S16 = 'color: rgb(208, 214, 248);font: 75 11pt "微软雅黑";'

PALE = "color:#d0d6f8;"
GOLD = "color:#eca033;"


def label(name, props=()):
    return widget("QLabel", name, props)


def calendar():
    left = hbox("horizontalLayout_4", [
        hgap(10),
        vbox("verticalLayout", [
            vgap(20, w=185),
            hbox("horizontalLayout", [
                hstretch(),
                label("label", style(S3) + rich(["当前连续签到"], "right", PALE)),
                label("label_3", style(S4) + rich(["30"], "center")),
                label("label_2", style(S3) + rich(["天"], None, "font-size:10pt; " + PALE)),
                hstretch(),
            ], spacing=0),
            vgap(13, w=185),
            hbox("horizontalLayout_3", [
                hstretch(),
                widget("QPushButton", "pushButton", fixed(120, 40) + style(S5) + text("签到")),
                widget("QPushButton", "pushButton_5", minimum(120, 40) + style(S6)),
                hstretch(),
            ], spacing=0),
            hbox("horizontalLayout_27", [vgap(10)]),
            hbox("horizontalLayout_25", [
                hstretch(), label("label_4", style(S7) + rich(["剩余金元宝数量"], "center", GOLD)), hstretch()]),
            vgap(5),
            hbox("horizontalLayout_26", [
                hstretch(), label("label_5", style(S7) + rich(["已领取元宝数量"], "center", GOLD)), hstretch()]),
            vgap(20),
            hbox("horizontalLayout_2", [
                label("label_8", fixed(40, 1) + style(S8)),
                hstretch(13),
                label("label_6", rich(["规则说明"], None, "font-size:14pt; font-weight:600; color:#d0d6f6;")),
                hstretch(13),
                label("label_7", fixed(40, 1) + style(S8)),
            ], spacing=0),
            label("label_9", minimum(185, 0) + maximum(175, MAX) + style(S9) + rich(
                ["详细内容详细内容详细内内容详细", "内容详细内", "容详细内容详细内容", "详细",
                 "内容详细内容详细内容详", "细内容详细内容"], None, PALE)),
            vstretch(),
        ], spacing=0),
    ], spacing=0)

    def tier(box, row_name, stretch_left, picture, picture_size, stretch_right, title, line_name, line,
             line_spacing=None):
        return vbox(box, [
            vstretch(),
            hbox(row_name, [hstretch(stretch_left), label(picture, fixed(*picture_size) + style(
                f"border-image: url(:/ui/pic_ingots_{picture[-1:]}.png);")), hstretch(stretch_right)]),
            title,
            hbox(line_name, [hstretch()] + line + [hstretch()], spacing=line_spacing),
        ], spacing=0)

    def tier_title(name, words, align, span):
        return label(name, style(S11) + rich([words], align, span))

    tiers = hbox("horizontalLayout_11", [
        tier("verticalLayout_4", "horizontalLayout_8", 17, "label_11", (21, 12), 28,
             tier_title("label_18", "1天赠送", "center", "font-size:11pt; " + PALE), "horizontalLayout_5", [
                 label("label_20", style(S12) + rich(["0.1"], "right", GOLD)),
                 label("label_19", style(S11) + rich(["金元宝"], None, "font-size:11pt; " + PALE))], 0),
        tier("verticalLayout_2", "horizontalLayout_10", 40, "label_12", (41, 19), 40,
             tier_title("label_21", "连续签到7天", "center", PALE), "horizontalLayout_6", [
                 label("label_23", style(S11) + rich(["赠送"], "center", PALE)),
                 label("label_27", style(S12) + rich(["5"], "center", GOLD)),
                 label("label_22", style(S11) + rich(["金元宝"], "center", PALE))]),
        tier("verticalLayout_3", "horizontalLayout_9", 40, "label_13", (61, 26), 40,
             tier_title("label_24", "连续签到30天", "center", PALE), "horizontalLayout_7", [
                 label("label_25", style(S11) + rich(["赠送"], "center", PALE)),
                 label("label_28", style(S12) + rich(["20"], "center", GOLD)),
                 label("label_26", style(S11) + rich(["金元宝"], "center", PALE))]),
    ], spacing=0, stretch="3,3,3")
    # The tiers' second spacer pairs are named in the order they are made.

    weekdays = [("label_16", "日"), ("label_17", "一"), ("label_29", "二"), ("label_30", "三"),
                ("label_31", "四"), ("label_32", "五"), ("label_33", "六")]
    cell = maximum(21, 21) + style(S16)
    grid_items = [vstretch(), hbox("horizontalLayout_17", [
        label(name, cell + rich([day], "center")) for name, day in weekdays])]
    for row in range(6):
        grid_items.append(vstretch())
        grid_items.append(hbox(f"horizontalLayout_{18 + row}", [
            label(f"day_lable_{row}{column}", cell + rich(["99"], "center", PALE)) for column in range(7)]))

    card = widget("QWidget", "widget_2", fixed(516, 310) + style(S14), vbox("verticalLayout_10", [
        hbox("horizontalLayout_16", [
            hgap(20),
            widget("QPushButton", "pushButton_2", fixed(45, 30) + style(S15) + text("上月") + flat()),
            hstretch(),
            label("label_14", minimum(0, 30) + maximum(MAX, 30) + style(S3) + rich(["年份月份"], "center", PALE)),
            hstretch(),
            widget("QPushButton", "pushButton_3", fixed(45, 30) + style(S15) + text("下月") + flat()),
            hgap(20),
        ]),
        label("label_15", fixed(470, 1) + style(S8)),
        vbox("verticalLayout_9", grid_items, spacing=0),
        vgap(10),
    ], spacing=0, margins=(None, 9, 9, 9), stretch="1,1,8,1"))

    right = vbox("verticalLayout_8", [
        hbox("horizontalLayout_13", [
            tiers,
            hgap(15),
            vbox("verticalLayout_5", [
                vgap(5),
                vbox("verticalLayout_6", [hbox("horizontalLayout_12", [
                    widget("QPushButton", "pushButton_4", fixed(14, 14) + style(S13)), hgap(10)], spacing=0)]),
                vstretch(),
            ], spacing=0),
        ], spacing=0),
        hbox("horizontalLayout_14", [
            vbox("verticalLayout_7", [card, vgap(15, w=15)], spacing=0),
            hgap(15),
        ], spacing=0),
    ])

    inner = widget("QWidget", "widget", style("#widget {background-color: rgb(35, 40, 65);}"), hbox(
        "horizontalLayout_24", [left, label("label_10", fixed(1, 440) + style(S8)), hgap(1), right],
        spacing=7, margins=(0, 0, 0, 0)))

    root = widget("QWidget", "SignInDialogClass", [
        prop("geometry", "<rect><x>0</x><y>0</y><width>760</width><height>440</height></rect>"),
        *fixed(760, 440),
        prop("windowTitle", string("Form")),
        *style("#SignInDialogClass {background-color: rgb(35, 40, 65);}\n"),
    ], hbox("horizontalLayout_15", [inner], spacing=9, margins=(0, 0, 0, 0)))
    return document("SignInDialogClass", root)


# ---- month-card sign-in -------------------------------------------------------

A = 'font: 00 14px "微软雅黑";\nbackground-color: rgb(60, 70, 93);\n color: #FFA800;\nborder-radius:15px;'
B = "#widget_2\n{\n\nborder-image: url(:/ui/qdbj.png);\n}\n"
C = "border-image: url(:/ui/qdx.png);"
D = "background-color: rgb(60, 70, 93);\nborder-radius:10px;"
E = 'color:#8E96AA;font: 00 14px "微软雅黑";'
F = 'font: 00 14px "微软雅黑";color:#FFA800;'
G = "border-image: url(:/ui/qdljbtn.png);"
H = 'color: rgb(113, 125, 153);\n\nfont: 00 14px "微软雅黑";'
I = 'color:#FFFFFF;font: 900 14px "微软雅黑";'
J = 'color: rgb(113, 125, 153);font: 00 12px "微软雅黑";'
K = 'color: rgb(255, 168, 0);font: 00 12px "微软雅黑";'
L = 'color: rgb(113, 125, 153);font: 00 11px "微软雅黑";'
M = "color: rgb(255, 168, 0);"
N = 'font: 900 17px "微软雅黑";\nbackground-color: rgb(60, 70, 93);\n color: #717D99;\nborder-radius:8px;'

# Cell names in day order: days 1 to 9, day 10, then days 11 to 30.
CELLS = [f"B10{d}" for d in range(1, 10)] + ["B100"] + [f"B{d}" for d in range(11, 31)]


def qiandao():
    global names
    names = Names()

    def plain(name, words, sheet):
        return label(name, text(words) + style(sheet))

    line = widget("QWidget", "widget_3", fixed(160, 20) + style(D), hbox("horizontalLayout_2", [
        hbox("horizontalLayout_9", [
            hstretch(), plain("label_13", "已累计签到", E), plain("B_day", "1", F), plain("label_14", "天", E),
            hstretch()], spacing=3),
    ], spacing=0, margins=(0, 0, 0, 0)))

    head = hbox("horizontalLayout_16", [
        hgap(240),
        hbox("horizontalLayout_15", [
            vbox("verticalLayout_10", [
                line,
                widget("Qianpar", "progressBar", fixed(160, 20) + [prop("value", number(24))]),
                vgap(5)]),
            hstretch(),
            vbox("verticalLayout_9", [
                widget("QPushButton", "Blingqu", minimum(80, 33) + style(G) + text("")),
                widget("QPushButton", "Bshuoming", [
                    prop("minimumSize", size(0, 20)), prop("maximumSize", size(MAX, 24)), *style(H),
                    *text("签到说明"), prop("autoDefault", "<bool>false</bool>"),
                    prop("default", "<bool>false</bool>"), *flat()]),
                vgap(5)], spacing=0),
        ]),
        hgap(24),
    ])

    task = widget("QWidget", "widget", fixed(360, 75), hbox("horizontalLayout", [
        vbox("verticalLayout_4", [
            plain("label_4", "补签任务（仅补签昨天未签到）", I),
            hbox("horizontalLayout_6", [
                plain("label_7", "今日累计上机 ", J), plain("B_time", "30", K), plain("label_9", "/60 分钟", J),
                hstretch()], spacing=0),
            plain("label_10", "当天上机累计满60分钟可获得1次补签机会", J),
        ], spacing=0),
        vbox("verticalLayout_5", [
            vstretch(),
            hbox("horizontalLayout_7", [
                hstretch(), plain("label_11", "VIP可补签", L), plain("B_num", "30", M), plain("label_12", "次", L),
                hstretch()], spacing=3),
            vbox("verticalLayout_6", [hbox("horizontalLayout_8", [
                hstretch(), widget("QPushButton", "Bbuqian", fixed(100, 31) + style(N) + text("无需补签")),
                hstretch()])]),
            vstretch(),
        ], spacing=5),
    ], margins=(10, 0, 0, 0)))

    cells = [(i // 7, i % 7, 1, widget("Qianbtn", name, fixed(70, 75) + text(""))) for i, name in enumerate(CELLS)]
    cells.append((4, 2, 5, task))
    grid = layout("QGridLayout", "gridLayout", cells, grid=(4, 3))

    panel = widget("QWidget", "widget_2", [
        prop("geometry", "<rect><x>0</x><y>0</y><width>581</width><height>525</height></rect>"),
        *fixed(581, 525), *style(B),
    ], hbox("horizontalLayout_3", [
        hgap(40),
        vbox("verticalLayout", [
            vgap(13, w=13),
            hbox("horizontalLayout_14", [
                hstretch(), widget("QPushButton", "pushButton_8", fixed(15, 15) + style(C) + text("")), hgap(18)]),
            vgap(25, w=13),
            head,
            grid,
        ], spacing=0),
    ], spacing=0, margins=(0, 0, 0, 0)))

    record = widget("QPushButton", "B_jilu", [
        prop("geometry", "<rect><x>460</x><y>535</y><width>120</width><height>31</height></rect>"),
        *fixed(120, 31), *style(A), *text("云币领取记录")])

    root = widget("QDialog", "Qiandao", [
        prop("geometry", "<rect><x>0</x><y>0</y><width>581</width><height>575</height></rect>"),
        *fixed(581, 575),
        prop("windowTitle", string("Qiandao")),
    ]).replace("</widget>", record + panel + "</widget>", 1)
    return document("Qiandao", root, custom("Qianbtn", "QPushButton", "dialogs/activities/Qianbtn.h")
                    + custom("Qianpar", "QProgressBar", "dialogs/activities/Qianpar.h"))


write("SignInDialog.ui", calendar())
write("Qiandao.ui", qiandao())
