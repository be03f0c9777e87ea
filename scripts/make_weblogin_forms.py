#!/usr/bin/env python3
"""Writes the forms of the QQ and WeChat web log-in windows, forms/qqtest.ui and
forms/weixintest.ui. The two are twins that differ in a few places (the table
in QQ and WECHAT below). The .ui files are committed; run this again after
changing a form here."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uiform import MAX, Spacer, Widget, fixed, font, hbox, rect, size, sizepolicy, write_form  # noqa: E402

FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "forms")
YAHEI = "微软雅黑"

PANEL = "#%s\n{\n\tbackground-color: rgba(44, 42, 37,1 );\n\tborder:1px solid rgba(85,79,68,1);\nborder-radius:3px;\n\n}"
VIEW = "\n\tbackground-color: rgba(44, 42, 37,0.9 );\n\tborder:1px solid rgba(85,79,68,0.9);\nborder-radius:3px;\n\n"
SWITCH = ("QPushButton\n{\n color: #ffcf2d;\n\tborder:1px solid rgba(61,58,52,0.7);\n"
          "\tbackground-color:rgba(25,20,4,0.7);\n  \tborder-radius:3px;\n%s}\nQPushButton:hover\n{\n\n}\n\n"
          "QPushButton:pressed\n{\n\n    padding-left:3px;\n    padding-top:3px;\n}\n\n")

QQ = {
    "name": "qqtest",
    "view": rect(30, 30, 461, 391),
    "close": (480, 10),
    "hint": "请用QQ扫描二维码登录",
    "hint_font": font(None, pointsize=13),
    "hint_style": "color:#8a867e;",
    "switch_font": font(YAHEI, pointsize=15, weight=50, bold=False),
    "switch_style": SWITCH % "",
}

WECHAT_FONT = font(YAHEI, weight=50, italic=False, bold=False)
WECHAT = {
    "name": "weixintest",
    "view": rect(70, 40, 401, 501),
    "close": (480, 20),
    "hint": "请用微信扫描二维码登录",
    "hint_font": WECHAT_FONT,
    "hint_style": "color:#8a867e;\nfont: 17px \"微软雅黑\";",
    "switch_font": WECHAT_FONT,
    "switch_style": SWITCH % "font: 20px \"微软雅黑\";\n",
}


def bottom_panel(t):
    hint = Widget("QLabel", "label_2", {"geometry": rect(170, 10, 191, 31), "font": t["hint_font"],
                                        "styleSheet": t["hint_style"], "text": t["hint"]})
    steps = Widget("QLabel", "label", dict({"geometry": rect(140, 120, 241, 13)}, **fixed(241, 13),
                                          styleSheet="border-image: url(:/ui/b1.png);", text=""))
    switch = Widget("QPushButton", "btnPhoneLogin", dict(
        {"geometry": rect(80, 50, 350, 50),
         "sizePolicy": sizepolicy("Expanding", "Expanding")},
        **fixed(350, 50), font=t["switch_font"], styleSheet=t["switch_style"], text="切换登录方式",
        iconSize=size(20, 20), flat=True))
    return Widget("QWidget", "widget_4", {"geometry": rect(1, 419, 518, 180), "minimumSize": size(0, 150),
                                          "styleSheet": "#widget_4\n{\n\tbackground-color: rgba(44, 42, 37,1 );\n\n}"},
                  children=[hint, steps, switch])


def spacer_row():
    return Widget("QWidget", "layoutWidget", {"geometry": rect(90, 520, 341, 22)},
                  layout=hbox("horizontalLayout", [Spacer(40, 20, "Expanding", "Minimum"),
                                                   Spacer(40, 20, "Expanding", "Minimum")],
                              spacing=6, margins=(0, 0, 0, 0)))


def wechat_panels():
    cover_right = Widget("QWidget", "widget", {"geometry": rect(399, 1, 120, 541),
                                               "styleSheet": "#widget\n{\n\tbackground-color: rgba(44, 42, 37,1 );\n\n\n}"})
    title = Widget("QWidget", "widget_3", {"geometry": rect(100, 1, 300, 131), "minimumSize": size(0, 100),
                                           "styleSheet": "#widget_3\n{\n\tbackground-color: rgba(44, 42, 37,1 );\n\n}"})
    cover_left = Widget("QWidget", "widget_5", {"geometry": rect(-9, 1, 121, 450),
                                                "styleSheet": "#widget_5\n{\n\tbackground-color: rgba(44, 42, 37,1 );\n}"})
    covers = Widget("QWidget", "widget_2", {"geometry": rect(10, 0, 451, 521), "styleSheet": ""},
                    children=[title, cover_left], zorder=["widget_5", "widget_3"])
    rule = dict(fixed(90, 1), styleSheet="background-color: rgb(61, 58, 52);", text="")
    heading = Widget("QWidget", "widget_10", {"geometry": rect(90, 50, 341, 30), "minimumSize": size(301, 30)},
                     layout=hbox("horizontalLayout_17", [
                         Widget("QLabel", "label_31", dict(rule)),
                         Widget("QLabel", "label_32", {
                             "font": font(YAHEI, weight=99, italic=False, bold=True),
                             "styleSheet": "color: rgb(255, 255, 255);color: rgb(255, 255, 255);\n"
                                           "font: 999 24px \"微软雅黑\";\n",
                             "text": "<html><head/><body><p align=\"center\">微信登录</p></body></html>"}),
                         Widget("QLabel", "label_33", dict(rule)),
                     ], spacing=0, margins=(0, 0, 0, 0)))
    return cover_right, covers, heading


def form(t):
    name = t["name"]
    view = Widget("WebViewSlot", "webEngineView", {"geometry": t["view"], "styleSheet": VIEW})
    close = Widget("QPushButton", "pushButton", dict({"geometry": rect(*t["close"], 20, 15)}, **fixed(20, 15),
                                                    styleSheet="border-image: url(:/ui/icon_home_close.png);",
                                                    text=""))
    if name == "weixintest":
        cover_right, covers, heading = wechat_panels()
        children = [view, cover_right, covers, close, spacer_row(), heading, bottom_panel(t)]
        zorder = ["webEngineView", "widget", "widget_2", "pushButton", "layoutWidget", "widget_10", "widget_4"]
    else:
        children = [view, close, spacer_row(), bottom_panel(t)]
        zorder = []
    central = Widget("QWidget", "centralWidget", {"styleSheet": PANEL % "centralWidget"}, children=children,
                     zorder=zorder)
    root = Widget("QMainWindow", name + "Class", {
        "geometry": rect(0, 0, 520, 597), "minimumSize": size(520, 0), "maximumSize": size(520, MAX),
        "windowTitle": "weixintest", "styleSheet": PANEL % "weixintestClass"}, children=[central])
    write_form(os.path.join(FORMS, name + ".ui"), root,
               custom=[("WebViewSlot", "QWidget", "framework/WebViewSlot.h")])


if __name__ == "__main__":
    form(QQ)
    form(WECHAT)
