#!/usr/bin/env python3
"""Writes the forms of the activity windows and the VIP rules dialog into
forms/. The .ui files are committed; run this again after changing a tree."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uiform import (MAX, Layout, Spacer, Widget, enum, fixed, flags, font, hbox, rect, size,  # noqa: E402
                    vbox, write_form)

FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "forms")
YAHEI = "微软雅黑"


def label(name, text="", style=None, **props):
    p = dict(props)
    if style is not None:
        p["styleSheet"] = style
    p["text"] = text
    return Widget("QLabel", name, p)


def merge(*dicts):
    out = {}
    for d in dicts:
        out.update(d)
    return out


# ---------------------------------------------------------------- floating icon

def floating_activity():
    root = Widget("Floating_activity", "Floating_activity",
                  merge({"geometry": rect(0, 0, 104, 103)}, fixed(104, 103), {"windowTitle": "Floating_activity"}),
                  children=[Widget("QWidget", "widget", {"geometry": rect(0, 0, 104, 103),
                                                         "minimumSize": size(104, 103)})])
    root.cls = "QWidget"
    write_form(os.path.join(FORMS, "Floating_activity.ui"), root)


# ---------------------------------------------------------------- task row

def rw_dialog():
    A = "#widget {\n  \tborder-radius:10px;\n\tbackground-color:  #303542;\n}\n"
    B = "border-image: url(:/ui/icon_activity.png);"
    C = "color:#FFFFFF;\n\nfont: 900 14px \"微软雅黑\";"
    D = "color:#B7BDCB;\n\nfont: 000 12px \"微软雅黑\";"
    E = "border-image: url(:/ui/RW_yundou.png);"
    F = "color:#FFA800;\n\nfont: 000 12px \"微软雅黑\";"
    G = "color:#999999;\n\nfont: 000 12px \"微软雅黑\";"
    H = "background-color: #303542;"
    I = "border-image: url(:/ui/RW-true.png);font: 900 14px \"微软雅黑\";color:#FFFFFF;"
    J = "font: 900 14px \"微软雅黑\";\ncolor: #5A6278;\nborder-radius: 15px;\nbackground-color:  #454C5F;"
    K = "font: 900 14px \"微软雅黑\";\ncolor: #FFBA4E;\nborder-radius: 15px;\nbackground-color: #FFDDA8;"

    def page(name, lay, button, text, style):
        return Widget("QWidget", name, layout=vbox(lay, [
            Widget("QPushButton", button, merge(fixed(60, 30), {"styleSheet": style, "text": text}))],
            spacing=0, margins=(0, 0, 0, 0)))

    inner = hbox("horizontalLayout_5", [
        label("rw_label", "", B, **fixed(51, 51)),
        vbox("verticalLayout", [
            label("RW_wenan", "累计上机时长满30分钟", C, minimumSize=size(0, 20)),
            hbox("horizontalLayout_4", [
                label("label", "奖励：", D),
                label("label_2", "", E, **fixed(15, 12)),
                label("RW_yundou", "+150", F),
                Spacer(40, 20, "Expanding", "Minimum"),
            ], spacing=0),
            hbox("horizontalLayout_3", [
                Widget("RWpar", "progressBar", merge(fixed(50, 6), {"value": 0})),
                hbox("horizontalLayout_2", [
                    label("RW_fenzi", "1", F),
                    label("RW_fenmu", "/1", G),
                    Spacer(40, 20, "Expanding", "Minimum"),
                ], spacing=0),
            ], spacing=9),
        ]),
        Widget("QStackedWidget", "stackedWidget",
               {"minimumSize": size(60, 0), "maximumSize": size(60, MAX), "styleSheet": H, "currentIndex": 0},
               children=[page("page", "verticalLayout_2", "pushButton", "领取", I),
                         page("page_2", "verticalLayout_3", "pushButton_2", "未完成", J),
                         page("page_3", "verticalLayout_5", "pushButton_3", "已领取", K)]),
    ], spacing=15)
    root = Widget("QWidget", "RW_Dialog",
                  merge({"geometry": rect(0, 0, 320, 80)}, fixed(320, 80), {"windowTitle": "Form"}),
                  layout=vbox("verticalLayout_4", [Widget("QWidget", "widget", {"styleSheet": A}, layout=inner)],
                              spacing=0, margins=(0, 0, 0, 0)))
    write_form(os.path.join(FORMS, "RW_Dialog.ui"), root,
               custom=[("RWpar", "QProgressBar", "dialogs/activities/RWpar.h")])


# ---------------------------------------------------------------- mail box

def mail_dialog():
    S1 = "#mailDialog {\n\tborder:1px solid  rgba(61, 58, 52,0.9);\n  \tborder-radius:3px;\n\tbackground-color: rgba(26, 25, 22,0.9);\n}\n"
    T1 = ("QRadioButton\n{\nfont: 75 20px \"微软雅黑\";\n}\nQRadioButton::indicator {\n   width: 0px;\n   height: 0px;\n   border: none;\n   image: none;\n}\n"
          "QRadioButton::unchecked {\ncolor: #ffffff;\nborder:1px solid #3d3a34;\nborder-left-width:0px;\nborder-top-width:0px;\n"
          "border-right-width:0px;\nborder-bottom-width:1px;\nfont: 75 20px \"微软雅黑\";\n}\nQRadioButton::checked {\n"
          "color: #ffcf2d;\nbackground-color: rgba(42, 38, 24,0.9);\nborder:1px solid #3d3a34;\nborder-left-width:0px;\n"
          "border-top-width:0px;\nborder-right-width:0px;\nborder-bottom-width:1px;\n}\n")
    T2 = ("QRadioButton\n{\nfont: 75 20px \"微软雅黑\";\n}\nQRadioButton::indicator {\n   width: 0px;\n   height: 0px;\n   border: none;\n   image: none;\n}\n"
          "QRadioButton::unchecked {\ncolor: #ffffff;\nborder:1px solid #3d3a34;\nborder-left-width:0px;\nborder-top-width:0px;\n"
          "border-right-width:0px;\nborder-bottom-width:1px;\n\nfont: 75 18px \"微软雅黑\";\n\n}\nQRadioButton::checked {\n"
          "color: #ffcf2d;\nbackground-color: rgba(42, 38, 24,0.9);\nborder:1px solid #3d3a34;\nborder-left-width:0px;\n"
          "border-top-width:0px;\nborder-right-width:0px;\nborder-bottom-width:1px;\n}\n")
    F = font(YAHEI, weight=9, bold=False, italic=False)
    dark = "\tbackground-color: rgba(26, 25, 22,0.9);"
    bar = {"minimumSize": size(0, 50), "maximumSize": size(MAX, 50)}

    def list_page(page, lay, area, contents, geo, content_lay, content_margins, row_h, spacer, row_v, rows):
        return Widget("QWidget", page, layout=vbox(lay, [
            Widget("QScrollArea", area, {"widgetResizable": True}, children=[
                Widget("QWidget", contents, {"geometry": geo}, layout=vbox(content_lay, [
                    hbox(row_h, [
                        Spacer(10, 20, "Fixed", "Minimum"),
                        vbox(row_v, [Widget("QWidget", rows), Spacer(20, 40, "Minimum", "Expanding")]),
                    ], spacing=0),
                ], spacing=0, margins=content_margins))]),
        ], spacing=0, margins=(0, 0, 0, 0)))

    stack = Widget("QStackedWidget", "stackedWidget", {"currentIndex": 1}, children=[
        list_page("page", "verticalLayout_3", "scrollArea", "scrollAreaWidgetContents", rect(0, 0, 98, 28),
                  "verticalLayout_7", (0, 0, 0, 0), "horizontalLayout_6", None, "verticalLayout_6", "widget_4"),
        list_page("page_2", "verticalLayout_4", "scrollArea_2", "scrollAreaWidgetContents_2", rect(0, 0, 298, 288),
                  "verticalLayout_10", (0, 0, 0, None), "horizontalLayout_7", None, "verticalLayout_9", "widget_6"),
        Widget("QWidget", "page_3", layout=vbox("verticalLayout_5", [
            hbox("horizontalLayout_4", [
                Widget("QPushButton", "pushButton",
                       merge(fixed(9, 17), {"styleSheet": "border-image: url(:/ui/icon_back.png);", "text": ""})),
                Spacer(40, 20, "Expanding", "Minimum"),
            ]),
            Widget("QScrollArea", "scrollArea_3", {"styleSheet": dark, "widgetResizable": True}, children=[
                Widget("QWidget", "scrollAreaWidgetContents_3", {"geometry": rect(0, 0, 280, 239), "styleSheet": dark},
                       layout=vbox("verticalLayout_8", [
                           hbox("horizontalLayout_5", [
                               Spacer(40, 20, "Expanding", "Minimum"),
                               label("label", "TextLabel", "font: 75 18px \"微软雅黑\";color: rgb(247, 243, 234);", font=F),
                               Spacer(40, 20, "Expanding", "Minimum"),
                           ]),
                           label("label_2", "TextLabel", "font: 75 14px \"微软雅黑\";color: rgb(247, 243, 234);", font=F),
                           Spacer(261, 181, "Minimum", "Expanding"),
                       ]))]),
        ], spacing=9, margins=(9, 9, 9, 9))),
    ])
    outer = Widget("QWidget", "widget", fixed(300, 390), layout=vbox("verticalLayout_2", [
        Widget("QWidget", "widget_2", bar, layout=hbox("horizontalLayout_3", [
            hbox("horizontalLayout_2", [
                Widget("QRadioButton", "radioButton", merge(fixed(149, 48), {"font": F, "styleSheet": T1, "text": "     活动通知"})),
                Widget("QRadioButton", "radioButton_2", merge(fixed(149, 48), {"font": F, "styleSheet": T2, "text": "    系统通知"})),
            ]),
        ], spacing=0, margins=(0, 0, 0, 0))),
        stack,
        Widget("QWidget", "widget_3", bar, layout=hbox("horizontalLayout", [
            Spacer(82, 20, "Expanding", "Minimum"),
            Widget("QPushButton", "pushTopupx", merge(fixed(100, 26), {
                "font": F,
                "styleSheet": "border-image: url(:/ui/100_26.png);\ncolor: rgb(255, 207, 45);\nfont: 75 18px \"微软雅黑\";",
                "text": "一键阅读"})),
            Spacer(82, 20, "Expanding", "Minimum"),
        ])),
    ], spacing=0, margins=(0, 0, 0, 0)))
    root = Widget("QDialog", "mailDialog",
                  merge({"geometry": rect(0, 0, 300, 390)}, fixed(300, 390), {"windowTitle": "Dialog", "styleSheet": S1}),
                  layout=vbox("verticalLayout", [outer], spacing=0, margins=(0, 0, 0, 0)))
    write_form(os.path.join(FORMS, "mailDialog.ui"), root)


# ---------------------------------------------------------------- mail row

def mail_row():
    F = font(YAHEI, bold=False, italic=False)
    text14 = "font: 00 14px \"微软雅黑\";color: rgb(247, 243, 234);"
    notice = Widget("QWidget", "widget", merge({"geometry": rect(0, 0, 260, 90)}, fixed(260, 90), {
        "font": font(YAHEI, pointsize=8),
        "styleSheet": "#widget{\nborder:1px solid #3d3a34;\nborder-left-width:0px;\nborder-top-width:0px;\n"
                      "border-right-width:0px;\nborder-bottom-width:1px;}"}),
        layout=hbox("horizontalLayout_2", [
            label("label", "", "border-image: url(:/ui/icon_news_n.png);", **fixed(40, 40)),
            vbox("verticalLayout", [
                hbox("horizontalLayout", [
                    label("label_2", "标题", "font: 00 18px \"微软雅黑\";color: rgb(247, 243, 234);",
                          font=F, minimumSize=size(0, 30), maximumSize=size(119, MAX)),
                    Spacer(40, 20, "Expanding", "Minimum"),
                    label("label_3", "日期", text14, font=F,
                          alignment=flags("Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter")),
                ]),
                label("label_4", "通知内容", text14, font=F, minimumSize=size(210, 38),
                      alignment=flags("Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop"), wordWrap=True),
            ], margins=(9, None, 0, None), stretch="1,2"),
        ], spacing=0, margins=(0, 7, 0, None)))
    activity = Widget("QWidget", "widget_2", merge({"geometry": rect(0, 0, 260, 90)}, fixed(260, 90)),
                      layout=hbox("horizontalLayout_4", [
                          hbox("horizontalLayout_3", [
                              Widget("QPushButton", "pushButton_2", merge(fixed(80, 80), {"styleSheet": "", "text": ""})),
                              label("label_5", "TextLabel", "font: 00 16px \"微软雅黑\";color: rgb(247, 243, 234);",
                                    font=F, wordWrap=True),
                          ]),
                      ], spacing=0, margins=(6, 0, 6, 0)))
    root = Widget("QWidget", "mailbtui",
                  merge({"geometry": rect(0, 0, 260, 90)}, fixed(260, 90), {"windowTitle": "Form"}),
                  children=[
                      Widget("QPushButton", "pushButton", merge({"geometry": rect(0, 0, 260, 90)}, fixed(260, 90),
                                                                {"styleSheet": "", "text": "", "flat": True})),
                      Widget("QStackedWidget", "stackedWidget",
                             merge({"geometry": rect(0, 0, 260, 90)}, fixed(260, 90), {"currentIndex": 0}),
                             children=[Widget("QWidget", "page", children=[notice]),
                                       Widget("QWidget", "page_2", children=[activity])]),
                  ], zorder=["stackedWidget", "pushButton"])
    write_form(os.path.join(FORMS, "mailbtui.ui"), root)


# ---------------------------------------------------------------- VIP rules

def vip_rules():
    border = "border:1px solid #3d3a34;\nborder-left-width:%dpx;\nborder-top-width:%dpx;\nborder-right-width:%dpx;\nborder-bottom-width:%dpx;"
    S1 = "#vip_rules {\n\n\tborder:1px solid  rgba(61, 58, 52,0.9);\n  \tborder-radius:3px;\n\tbackground-color: rgba(46, 44, 39 ,0.9);\n\n}\n"
    S2 = "#widget {\n\n\tborder:1px solid  rgba(61, 58, 52,0.9);\n  \tborder-radius:3px;\n\tbackground-color: rgba(46, 44, 39 ,0.9);\n\n}\n"
    S3 = "border-image: url(:/ui/icon_home_close.png);"
    S4 = ""
    S5 = "background-color: rgb(61, 58, 52);"
    S6 = "font: 900 22px \"微软雅黑\";color: rgb(255, 255, 255);\n"
    S7 = "#widget_5 {\n\tborder:1px solid  rgba(61, 58, 52,0.9);\n  \tborder-radius:5px;\n\tbackground-color: rgba(25, 20, 4,0.7);\n\n}"
    S8 = ("QRadioButton{font: 00 20px \"微软雅黑\";\n\n}\nQRadioButton::indicator {\n\tbackground-color: rgba(26,25, 22,0.9);\n"
          "   width: 0px;\n   height: 0px;\nfont: 00 16px \"微软雅黑\";\n}\nQRadioButton::unchecked {\ncolor:#f7f3ea;\n"
          "\tbackground-color: rgba(26,25, 22,0.9);\n  \tborder-radius:5px;\n}\nQRadioButton::checked {\ncolor:#ffcf2d;\n"
          "\tbackground-color: rgba(25,20, 4,0.9);  \tborder-radius:5px;\n}\n")
    S9 = ("QRadioButton{font: 00 20px \"微软雅黑\";\n\n}\nQRadioButton::indicator {\n\tbackground-color: rgba(26,25, 22,0.9);\n"
          "   width: 0px;\n   height: 0px;\n}\nQRadioButton::unchecked {\ncolor:#f7f3ea;\n"
          "\tbackground-color: rgba(26,25, 22,0.9);\n  \tborder-radius:5px;\n}\nQRadioButton::checked {\ncolor:#ffcf2d;\n"
          "\tbackground-color: rgba(25,20, 4,0.9);  \tborder-radius:5px;\n}\n")
    S10 = "#widget_2 {\n\tborder:1px solid  rgba(61, 58, 52,0.9);\n  \tborder-radius:3px;\n\tbackground-color: rgba(25, 20, 4,0.7);\n\n}\n"
    S11 = "font: 00 16px \"微软雅黑\";\ncolor: rgb(220, 217, 209);\n" + border % (0, 0, 1, 1)
    S12 = "font: 75 15px \"微软雅黑\";\ncolor: rgb(220, 217, 209);" + border % (0, 0, 1, 1)
    S13 = border % (0, 0, 1, 1) + "font: 75 15px \"微软雅黑\";\ncolor: rgb(220, 217, 209);"
    S14 = "font: 75 15px \"微软雅黑\";\ncolor: rgb(220, 217, 209);" + border % (0, 0, 1, 0)
    S15 = "font: 00 16px \"微软雅黑\";\ncolor: rgb(220, 217, 209);" + border % (0, 0, 1, 0)
    S16 = "font: 00 16px \"微软雅黑\";\ncolor: rgb(220, 217, 209);" + border % (0, 0, 1, 1)
    S17 = ("font: 75 15px \"微软雅黑\";\ncolor: rgb(220, 217, 209);" + border % (0, 0, 1, 0)
           + "font: 75 12pt \"微软雅黑\";\ncolor: rgb(220, 217, 209);")
    S18 = "font: 00 16px \"微软雅黑\";" + border % (0, 0, 0, 1) + "\ncolor: rgb(220, 217, 209);"
    S19 = "font: 75 15px \"微软雅黑\";" + border % (0, 0, 0, 1) + "\ncolor: rgb(220, 217, 209);"
    S20 = border % (0, 0, 0, 1) + "font: 75 15px \"微软雅黑\";\ncolor: rgb(220, 217, 209);"
    S21 = "font: 75 15px \"微软雅黑\";\ncolor: rgb(220, 217, 209);"
    S22 = "font: 00 13px \"微软雅黑\";color:#ffffff;"
    S23 = "font: 00 18px \"微软雅黑\";color: rgb(229, 226, 218);"
    S24 = "font: 00 18px \"微软雅黑\";color: rgb(255, 207, 45);"
    S25 = "font: 00 18px \"微软雅黑\";color: rgb(229, 226, 218);\n"
    S26 = "font: 900 20px \"微软雅黑\";color: rgb(255, 207, 45);"
    S27 = "color: rgb(229, 226, 218);\nfont: 00 18px \"微软雅黑\";"
    S28 = "background-color: rgb(25, 20, 4);"
    S29 = "color: #dcd9d1;\nfont: 00 18px \"微软雅黑\";"
    S30 = "background-color: rgb(50, 47, 40);\n"
    S31 = (border % (1, 1, 0, 1) + "font: 00 18px \"微软雅黑\";\ncolor: rgb(220, 217, 209);\n"
           "\tbackground-color: rgba(25, 20, 4,0.7);")
    S32 = ("font: 900 18px \"微软雅黑\";" + border % (1, 1, 1, 0)
           + "\ncolor: #dcd9d1;\tbackground-color: rgba(25, 20, 4,0.7);")
    S33 = ("font: 900 18px \"微软雅黑\";" + border % (1, 1, 1, 0)
           + "\ncolor: rgb(220, 217, 209);\tbackground-color: rgba(25, 20, 4,0.7);")
    S34 = ("font: 900 18px \"微软雅黑\";" + border % (1, 1, 1, 1)
           + "\ncolor: rgb(220, 217, 209);\tbackground-color: rgba(25, 20, 4,0.7);")
    S35 = ("font: 00 18px \"微软雅黑\";" + border % (0, 1, 0, 1) + "font: 75 13pt \"微软雅黑\";\n"
           "color: rgb(220, 217, 209);\tbackground-color: rgba(25, 20, 4,0.7);")
    S36 = ("font: 900 18px \"微软雅黑\";\tbackground-color: rgba(25, 20, 4,0.7);" + border % (1, 1, 1, 0)
           + "\ncolor: rgb(220, 217, 209);")
    S37 = "font: 00 15px \"微软雅黑\";color:#ffffff;"
    S38 = ("QPushButton\n{font: 00 24px \"微软雅黑\";\n\tborder-image: url(:/ui/btn_bg_pop-up.png);\n"
           "\tcolor: rgb(255, 207, 45);\n\n}\nQPushButton:hover\n{\n\n  }\n\nQPushButton:pressed\n{\n\n"
           "    padding-right:3px;\n    padding-bottom:3px;\n}\n\n")
    F1 = font(YAHEI, weight=99, bold=True, italic=False)
    F2 = font(YAHEI, bold=False, italic=False)
    F3 = font(YAHEI, pointsize=13, weight=9, bold=False, italic=False)
    center = flags("Qt::AlignCenter")

    def html(text):
        return "<html><head/><body><p align=\"center\">%s</p></body></html>" % text

    def cells(names, styles, texts):
        return [label(n, t, s, minimumSize=size(0, 32), maximumSize=size(MAX, 32), alignment=center)
                for n, s, t in zip(names, styles, texts)]

    level_names = ["label_%d" % i for i in range(51, 62)] + ["label_67", "label_68"]
    level_styles = [S12] * 13
    level_styles[3] = S13
    level_styles[12] = S14
    discount_texts = ["无", "9.5折", "1", "1", "9折", "1", "1", "1", "8折", "1", "1", "1", "1"]
    reward_sample = "品牌机械键盘一把（限量定制款，RGB背光，青轴），以实物寄送为准"

    def column_header(name, text, style):
        return label(name, text, style, tabletTracking=False, acceptDrops=False,
                     layoutDirection=enum("Qt::RightToLeft"), textFormat=enum("Qt::AutoText"),
                     alignment=center, **fixed(100, 25))

    table = hbox("horizontalLayout_7", [
        Spacer(40, 20, "Expanding", "Minimum"),
        vbox("verticalLayout_9", [
            label("label_62", html("VIP等级"), S11, **fixed(100, 50)),
            vbox("verticalLayout_6", cells(level_names, level_styles, [str(i) for i in range(13)]), spacing=0),
        ], spacing=0),
        vbox("verticalLayout_4", [
            column_header("label_63", "消费折扣", S15),
            column_header("label_69", "（普通计费）", S16),
            vbox("verticalLayout_3", cells(["discount%d" % i for i in range(13)], [S12] * 12 + [S14], discount_texts),
                 spacing=0),
        ], spacing=0),
        vbox("verticalLayout_7", [
            column_header("label_70", "每日免费", S15),
            column_header("label_72", "抽奖次数", S16),
            vbox("verticalLayout_5", cells(["smoke%d" % i for i in range(13)], [S12] * 12 + [S17], ["无"] + ["1"] * 12),
                 spacing=0),
        ], spacing=0),
        vbox("verticalLayout_11", [
            label("label_65", html("赠送积分"), S16, **fixed(100, 50)),
            vbox("verticalLayout_8", cells(["integral%d" % i for i in range(13)], [S12] * 12 + [S14],
                                           ["0"] + ["1"] * 12), spacing=0),
        ], spacing=0),
        vbox("verticalLayout_13", [
            label("label_66", html("实物奖励"), S18, minimumSize=size(390, 50), maximumSize=size(11111, 50)),
            vbox("verticalLayout_12", cells(["reward%d" % i for i in range(13)], [S19] + [S20] * 11 + [S21],
                                            ["无", reward_sample] + ["1"] * 11), spacing=0),
        ], spacing=0),
        Spacer(40, 20, "Expanding", "Minimum"),
    ], spacing=0)

    def note(lay, name, text):
        return hbox(lay, [Spacer(20, 20, "Fixed", "Minimum"), label(name, text, S22, font=F2),
                          Spacer(40, 20, "Expanding", "Minimum")], spacing=11)

    page0 = Widget("QWidget", "page", layout=vbox("verticalLayout_18", [
        Spacer(20, 13, "Minimum", "Fixed"),
        hbox("horizontalLayout_8", [
            Spacer(13, 20, "Expanding", "Minimum"),
            Widget("QWidget", "widget_2", {"maximumSize": size(793, 465), "styleSheet": S10},
                   layout=vbox("verticalLayout_10", [table], spacing=0, margins=(0, 0, 0, 0))),
            Spacer(13, 20, "Expanding", "Minimum"),
        ]),
        Spacer(20, 6, "Minimum", "Fixed"),
        note("horizontalLayout_6", "label_2", " *VIP等级越高享受消费折扣越多，VIP等级越高排队越靠前"),
        note("horizontalLayout_17", "label_25", " *获得的积分可用于充值抵现，最高抵现为充值金额的50%"),
        Spacer(20, 5, "Minimum", "Fixed"),
    ], spacing=0, margins=(None, 0, None, None)))

    def lead(lay, a, b, c, t1, t2, t3):
        return hbox(lay, [label(a, t1, S23, font=F2), label(b, t2, S24, font=F2), label(c, t3, S23, font=F2),
                          Spacer(40, 20, "Expanding", "Minimum")])

    tiers = Widget("QWidget", "widget_3", {"minimumSize": size(800, 160)}, layout=vbox("verticalLayout_19", [
        hbox("horizontalLayout_14", [
            label("label_15", "一次性充值", S31, font=F2, alignment=center,
                  minimumSize=size(200, 0), maximumSize=size(110, MAX)),
            vbox("verticalLayout_15", [
                label("label_16", html("50元"), S32, font=F1, alignment=center, minimumSize=size(200, 0)),
                label("label_18", html("800元"), S33, font=F1, alignment=center),
                label("label_19", html("6000元"), S33, font=F1, alignment=center),
                label("label_20", html("10000元"), S34, font=F1, alignment=center),
            ], spacing=0),
            label("label_17", html("获得"), S35, font=F3, minimumSize=size(200, 0)),
            vbox("verticalLayout_14", [
                label("label_21", html("V1"), S33, font=F1, minimumSize=size(60, 0)),
                label("label_22", html("V3"), S33, font=F1),
                label("label_23", html("V5"), S36, font=F1),
                label("label_24", html("V9"), S34, font=F1),
            ], spacing=0),
        ], spacing=0),
    ], spacing=0, margins=(0, 0, 0, 0)))

    page1 = Widget("QWidget", "page_2", {"styleSheet": S4}, layout=vbox("verticalLayout_17", [
        Spacer(20, 34, "Minimum", "Fixed"),
        hbox("horizontalLayout_15", [
            Spacer(20, 20, "Fixed", "Minimum"),
            vbox("verticalLayout_16", [
                lead("horizontalLayout_9", "label_3", "label_4", "label_5", "通过", "累计充值", "来提升VIP等级"),
                Spacer(20, 16, "Minimum", "Fixed"),
                hbox("horizontalLayout_10", [
                    label("label_6", html("当前VIP等级："), S25, font=F2,
                          alignment=flags("Qt::AlignLeading|Qt::AlignLeft|Qt::AlignBottom")),
                    label("label_7", "V6", S26, font=F1, alignment=flags("Qt::AlignLeading|Qt::AlignLeft|Qt::AlignBottom")),
                    Spacer(37, 17, "Expanding", "Minimum"),
                ]),
                Spacer(20, 16, "Minimum", "Fixed"),
                hbox("horizontalLayout_11", [
                    label("label_8", "下一级：", S27, font=F2),
                    Widget("VIPpar", "progressBar", merge(fixed(200, 12), {"styleSheet": S28, "value": 70})),
                    label("parVIPlabel", "100%", S29),
                    Spacer(18, 20, "Expanding", "Minimum"),
                    label("label_9", html("还需累积充值:"), S29, font=F2),
                    label("label_10", html("1000元"), S29),
                    Spacer(18, 20, "Expanding", "Minimum"),
                ]),
                Spacer(20, 30, "Minimum", "Fixed"),
                hbox("horizontalLayout_12", [label("label_11", "", S30, minimumSize=size(350, 1), maximumSize=size(MAX, 1))]),
                Spacer(20, 30, "Minimum", "Fixed"),
                lead("horizontalLayout_13", "label_12", "label_13", "label_14", "通过", "一次性充值", "来直升相应VIP等级"),
                Spacer(20, 16, "Minimum", "Fixed"),
                tiers,
            ]),
            Spacer(40, 20, "Expanding", "Minimum"),
        ]),
        hbox("horizontalLayout_18", [
            Spacer(40, 20, "Fixed", "Minimum"),
            label("label", "*一次性充值还有机会获得积分奖励、实物奖品", S37),
            Spacer(40, 20, "Expanding", "Minimum"),
        ]),
        Spacer(20, 40, "Minimum", "Expanding"),
    ], margins=(None, 9, None, None)))

    frame = Widget("QWidget", "widget", {"styleSheet": S2}, layout=vbox("verticalLayout_20", [
        vbox("verticalLayout", [
            hbox("horizontalLayout_4", [
                Spacer(40, 20, "Expanding", "Minimum"),
                Widget("QPushButton", "pushButton_2", merge(fixed(20, 15), {"styleSheet": S3, "text": ""})),
                Spacer(10, 20, "Fixed", "Minimum"),
            ]),
            hbox("horizontalLayout", [
                Spacer(40, 20, "Expanding", "Minimum"),
                Widget("QWidget", "widget_11", {"minimumSize": size(301, 30), "styleSheet": S4},
                       layout=hbox("horizontalLayout_29", [
                           label("label_37", "", S5, **fixed(100, 1)),
                           label("mian_label_5", " 查看VIP规则 ", S6, font=F1, alignment=center),
                           label("label_38", "", S5, **fixed(100, 1)),
                       ], spacing=100, margins=(0, 0, 0, 0))),
                Spacer(40, 20, "Expanding", "Minimum"),
            ]),
            Spacer(20, 18, "Minimum", "Expanding"),
            Widget("QWidget", "widget_4"),
        ], spacing=0),
        Spacer(17, 7, "Minimum", "Expanding"),
        Spacer(20, 40, "Minimum", "Expanding"),
        hbox("horizontalLayout_3", [
            Spacer(40, 20, "Expanding", "Minimum"),
            Widget("QWidget", "widget_5", {"minimumSize": size(302, 52), "maximumSize": size(302, MAX), "styleSheet": S7},
                   layout=hbox("horizontalLayout_16", [
                       hbox("horizontalLayout_2", [
                           Widget("QRadioButton", "radioButton", {"minimumSize": size(150, 50), "maximumSize": size(150, MAX),
                                                                  "font": F2, "styleSheet": S8, "text": "  VIP等级权益"}),
                           Widget("QRadioButton", "radioButton_2", {"minimumSize": size(150, 50), "maximumSize": size(150, MAX),
                                                                    "font": F2, "styleSheet": S9, "text": "  如何升级VIP"}),
                       ], spacing=0),
                   ], spacing=0, margins=(0, 0, 0, 0))),
            Spacer(40, 20, "Expanding", "Minimum"),
        ]),
        Widget("QStackedWidget", "stackedWidget", {"minimumSize": size(0, 550), "currentIndex": 1},
               children=[page0, page1]),
        hbox("horizontalLayout_5", [
            Spacer(40, 20, "Expanding", "Minimum"),
            Widget("QPushButton", "pushButton", {"minimumSize": size(350, 50), "font": F2, "styleSheet": S38, "text": "充值"}),
            Spacer(40, 20, "Expanding", "Minimum"),
        ]),
        Spacer(20, 40, "Minimum", "Expanding"),
        Spacer(17, 7, "Minimum", "Expanding"),
    ], spacing=5, margins=(0, None, 0, None)))

    root = Widget("QDialog", "vip_rules", {"geometry": rect(0, 0, 860, 770), "minimumSize": size(860, 770),
                                           "maximumSize": size(940, MAX), "windowTitle": "Dialog", "styleSheet": S1},
                  layout=vbox("verticalLayout_2", [frame], spacing=0, margins=(0, 0, 0, 0)))
    write_form(os.path.join(FORMS, "vip_rules.ui"), root, custom=[("VIPpar", "QProgressBar", "framework/VIPpar.h")])


if __name__ == "__main__":
    floating_activity()
    rw_dialog()
    mail_dialog()
    mail_row()
    vip_rules()
