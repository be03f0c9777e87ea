#!/usr/bin/env python3
"""Writes forms/Brevanta.ui, the main window's form (Ui_BrevantaClass).

The frame is complete: the root, the central widget, the two title strips with
the window buttons, every stacked widget with its pages in index order, and the
whole home page with its feature cards. The inner pages hold the containers
and controls the main window reaches; their remaining labels and pictures are
added to the page functions below. The output is committed; run this again
after changing a page here.
"""

import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import uiform  # noqa: E402
from uiform import MAX, Cell, Layout, Spacer, Widget, enum, flags, font, hbox, rect, size, vbox, write_form  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "forms", "Brevanta.ui")


# ---- what uiform does not write: combo items, size policies ----

class ComboItem:
    def __init__(self, text):
        self.text = text


_value_xml = uiform.value_xml
_item_xml = uiform.item_xml


def value_xml(v, ind):
    if isinstance(v, tuple) and v[0] == "font" and v[1] is None:
        # A font that sets only its size keeps the family it inherits.
        p = " " * ind
        return "%s<font>\n%s <pointsize>%d</pointsize>\n%s</font>\n" % (p, p, v[2], p)
    if isinstance(v, tuple) and v[0] == "sizepolicy":
        p = " " * ind
        return ('%s<sizepolicy hsizetype="%s" vsizetype="%s">\n%s <horstretch>0</horstretch>\n'
                '%s <verstretch>0</verstretch>\n%s</sizepolicy>\n' % (p, v[1], v[2], p, p, p))
    return _value_xml(v, ind)


def item_xml(item, ind):
    if isinstance(item, ComboItem):
        p = " " * ind
        return ('%s<item>\n%s <property name="text">\n%s  <string>%s</string>\n%s </property>\n%s</item>\n'
                % (p, p, p, escape(item.text), p, p))
    return _item_xml(item, ind)


uiform.value_xml = value_xml
uiform.item_xml = item_xml


# ---- shorthands ----

YAHEI = "微软雅黑"


def merge(*dicts):
    out = {}
    for d in dicts:
        out.update(d)
    return out


def fixed(w, h):
    return {"minimumSize": size(w, h), "maximumSize": size(w, h)}


def fixed_height(h):
    return {"minimumSize": size(0, h), "maximumSize": size(MAX, h)}


def pic(path):
    return "border-image: url(%s);" % path


def hgap(w, h=20):
    return Spacer(w, h, "Fixed", "Minimum")


def hstretch(w=40, h=20):
    return Spacer(w, h, "Expanding", "Minimum")


def vgap(h, w=20):
    return Spacer(w, h, "Minimum", "Fixed")


def vstretch(h=40, w=20):
    return Spacer(w, h, "Minimum", "Expanding")


def box(cls, name, items, spacing=None, margins=None, stretch=None):
    return Layout(cls, name, items, spacing=spacing, margins=margins, stretch=stretch)


def grid(name, items, spacing=None, margins=None):
    return Layout("QGridLayout", name, items, spacing=spacing, margins=margins)


def container(name, props=None, layout=None, children=(), cls="QWidget"):
    return Widget(cls, name, props or {}, layout=layout, children=children)


def label(name, text="", style=None, **props):
    p = dict(props)
    if style is not None:
        p["styleSheet"] = style
    p["text"] = text
    return Widget("QLabel", name, p)


def picture(name, path, **props):
    return label(name, "", pic(path), **props)


def button(name, text="", style=None, cls="QPushButton", **props):
    p = dict(props)
    if style is not None:
        p["styleSheet"] = style
    p["text"] = text
    return Widget(cls, name, p)


def stack(name, current, pages, **props):
    return Widget("QStackedWidget", name, merge(props, {"currentIndex": current}), children=pages)


def page(name, layout=None, children=()):
    return Widget("QWidget", name, layout=layout, children=children)


def rich(text, centred=True):
    align = ' align="center"' if centred else ""
    return ('<html><head/><body><p%s>%s</p></body></html>' % (align, text))


def hover_tile(normal, hover):
    return ("QPushButton{\nborder-image: url(%s);\nborder-radius:2px;\n}\n"
            "QPushButton:hover{\nborder-image: url(%s);\n}\n"
            "QPushButton:pressed{\nborder-image: url(%s);\n}" % (normal, hover, hover))


def own_rule(name, body):
    return "#%s{\n%s\n}" % (name, body)


ZERO = (0, 0, 0, 0)
PANEL = "background-color: rgba(46, 44, 39 ,0.7);\nborder-radius: 3px;"
CENTER = flags("Qt::AlignCenter")
LEFT_VCENTER = flags("Qt::AlignLeading|Qt::AlignLeft|Qt::AlignVCenter")


# ---------------------------------------------------------------- home page

def top_strip():
    white18 = 'font: 75 18px "微软雅黑";\ncolor: rgb(247, 243, 234);'
    account = container("widget_20", fixed(550, 115), children=[
        picture("label_150", ":/ui/bg_home_data.png", geometry=rect(0, 15, 550, 84),
                minimumSize=size(516, 84), maximumSize=size(MAX, 84)),
        container("widget_29", {"geometry": rect(0, 0, 85, 115), "minimumSize": size(85, 115),
                                "maximumSize": size(85, MAX)}, children=[
            picture("label_23", ":/ui/icon_home_photo.png", geometry=rect(2, 16, 82, 82), **fixed(82, 82)),
            # Flat: the avatar under it stays in sight (a bevel would cover it).
            button("viprulesbt", geometry=rect(2, 16, 82, 82), flat=True, **fixed(82, 82)),
            container("widget_30", merge({"geometry": rect(15, 90, 61, 24)}, fixed(61, 24)), children=[
                button("m_pVipBt", "", pic(":/ui/bg_vip.png"), geometry=rect(0, 0, 61, 24),
                       font=font(pointsize=1), autoDefault=False, default=False, flat=False, **fixed(61, 24)),
                label("VIP_label", "18", "color: rgb(25, 20, 4);", geometry=rect(30, 2, 20, 16),
                      font=font(YAHEI, 11, 75, True), alignment=CENTER),
            ]),
        ]),
        container("layoutWidget1", {"geometry": rect(100, 25, 451, 27)}, layout=hbox("horizontalLayout_111", [
            container("widget_13", fixed_height(25), layout=hbox("horizontalLayout_75", [
                hbox("horizontalLayout_12", [
                    hbox("horizontalLayout_11", [
                        label("label_15", "我就是个用户昵称000", 'font: 75 20px "微软雅黑";\ncolor: rgb(247, 243, 234);',
                              maximumSize=size(138, MAX), font=font(YAHEI, None, 9, False, False)),
                        button("pushButton_11", "", pic(":/ui/pull-down.png"), **fixed(13, 7)),
                        hstretch(),
                    ], spacing=6),
                ], spacing=0),
            ], spacing=0, margins=ZERO)),
            button("Free_time_2", "免费时长", white18, cls="Handbtn", minimumSize=size(80, 22),
                   maximumSize=size(MAX, 22), flat=True),
            hstretch(),
        ], spacing=2, margins=ZERO)),
        container("layoutWidget", {"geometry": rect(100, 59, 451, 30)}, layout=hbox("horizontalLayout_74", [
            hbox("horizontalLayout_72", [
                picture("label_240", ":/ui/icon_home_money.png", **fixed(22, 22)),
                label("label_95", "云币：", white18),
                label("label_24", "1000000000000", white18, minimumSize=size(70, 0), maximumSize=size(150, MAX)),
                hgap(32),
                button("Free_time", "免费时长", white18, cls="Handbtn", minimumSize=size(80, 22),
                       maximumSize=size(MAX, 22), flat=True),
                label("free_time_label", "", 'border-image: url(:/ui/home_timebg.png);\n'
                      'font: 75 18px "微软雅黑";\ncolor: rgb(255, 255, 255);', alignment=CENTER, **fixed(122, 24)),
                hstretch(27),
            ], spacing=6),
        ], spacing=6, margins=ZERO)),
    ])

    login = container("widget_15", {"minimumSize": size(294, 115)}, children=[
        container("layoutWidget_3", {"geometry": rect(0, 0, 296, 117)}, layout=vbox("verticalLayout_3", [
            vgap(8),
            container("widget_150", merge(fixed(294, 84), {
                "styleSheet": own_rule("widget_150", "border-image: url(:/ui/bg_home_data_n.png);")}),
                layout=hbox("horizontalLayout_9", [
                    vbox("verticalLayout_34", [
                        hbox("horizontalLayout_28", [
                            picture("label_14", ":/ui/icon_home_photo.png", **fixed(84, 84)),
                        ], spacing=0),
                    ], spacing=0),
                    hgap(30),
                    vbox("verticalLayout", [
                        vstretch(),
                        hbox("horizontalLayout_3", [
                            label("label_11", "请", 'font: 75 18px "微软雅黑";\ncolor: rgb(255, 255, 255);'),
                            button("pushButton_3", "登录", 'border-image: url(:/ui/btn_home_money.png);\n'
                                   'font: 75 18px "微软雅黑";\ncolor: rgb(255, 207, 45);',
                                   font=font(YAHEI, None, 9, False, False), **fixed(62, 26)),
                        ], spacing=2),
                        vstretch(),
                    ], spacing=6),
                    hstretch(70),
                ], spacing=0, margins=ZERO)),
            vgap(9),
        ], spacing=0, margins=ZERO)),
    ])

    icons = [("ZhouKabt", ":/ui/周期卡.png"), ("SC_bt", ":/ui/SC-bt.png"), ("RW_bt", ":/ui/RW-bt.png"),
             ("QianDaobt", ":/ui/qdshouye.png"), ("DuiHuanbt", ":/ui/icon_home_exchange.png"),
             ("pushButton_13", ":/ui/draw_1.png"), ("pushButton_2", ":/ui/icon_home_message.png"),
             ("pushButton_4", ":/ui/icon_home_setting.png")]
    row = [hstretch(), button(icons[0][0], "", pic(icons[0][1]), **fixed(40, 40)), hstretch(),
           button(icons[1][0], "", pic(icons[1][1]), **fixed(40, 40))]
    for name, path in icons[2:]:
        row += [hgap(20), button(name, "", pic(path), **fixed(40, 40))]
    row += [hgap(40), button("btnMenu_Min", "", pic(":/ui/icon_home_minimize.png"), **fixed(20, 15)),
            hgap(40), button("btnMenu_Close", "", pic(":/ui/icon_home_close.png"), **fixed(20, 15)),
            hgap(40)]

    return container("widgetxxl", fixed(1280, 115), layout=hbox("horizontalLayout_65", [
        hbox("horizontalLayout_18", [
            hbox("horizontalLayout_19", [hgap(30)]),
            account,
            login,
            hstretch(60),
            vbox("verticalLayout_37", [
                vgap(25),
                hbox("horizontalLayout_44", row, spacing=0),
                vstretch(),
            ], spacing=0),
        ], spacing=0),
    ], spacing=0, margins=ZERO))


CARD_TEXT = 'font: 00 17px "微软雅黑";\ncolor: rgb(229, 226, 218);'
CARD_FONT = font(YAHEI, None, None, False, False)
CARD_BUTTON = ('border: 1px solid #554f44;\nbackground-color: #191404;\nborder-radius: 3px;\n'
               'font: 00 18px "微软雅黑";\ncolor: rgb(255, 207, 45);')
GREY_BUTTON = ('border: 1px solid #554f44;\nbackground-color: #211f1b;\nborder-radius: 5px;\n'
               'font: 00 18px "微软雅黑";\ncolor: #636363;')
SMALL_BUTTON = ('background-color: #1A1404;\ncolor: rgb(255, 208, 46);\nborder-radius: 3px;\n'
                'font: 00 13px "微软雅黑";')
TITLE_LINE = "background-color: rgb(74, 67, 52);"


def card_text(name, text, rich_text=True, align=None, with_font=True, centred=True, **props):
    p = dict(props)
    if with_font:
        p["font"] = CARD_FONT
    if align is not None:
        p["alignment"] = align
    return label(name, rich(text, centred) if rich_text else text, CARD_TEXT, **p)


def card_title(name, layout_name, left, middle, right):
    return container(name, merge({"geometry": rect(40, 20, 320, 20)}, fixed(320, 20)),
                     layout=hbox(layout_name, [
                         label(left, "", TITLE_LINE, **fixed(100, 1)),
                         hstretch(30),
                         middle,
                         hstretch(31),
                         label(right, "", TITLE_LINE, **fixed(100, 1)),
                     ], spacing=0, margins=ZERO))


def rules_button(name):
    return button(name, "", pic(":/ui/icon_therules.png"), geometry=rect(320, 60, 71, 40), **fixed(71, 40))


def card_button(name, text, style, x, y):
    return button(name, text, style, geometry=rect(x, y, 240, 40), font=CARD_FONT, **fixed(240, 40))


def feature_cards():
    vip = container("widget_vip", merge(fixed(400, 314), {
        "styleSheet": own_rule("widget_vip", "border-image: url(:/ui/bg_vip2.png);")}), children=[
        container("layoutWidget2", {"geometry": rect(41, 61, 321, 152)}, layout=vbox("verticalLayout_55", [
            hbox("horizontalLayout_85", [
                picture("label_90", ":/ui/icon_1vip.png", **fixed(40, 40)),
                hbox("horizontalLayout_83", [
                    card_text("label_84", "当前等级：", align=CENTER),
                    card_text("label_87", "VIP18", rich_text=False, align=LEFT_VCENTER),
                    hstretch(),
                ], spacing=10),
            ], spacing=6),
            hbox("horizontalLayout_86", [
                picture("label_91", ":/ui/icon_2discount.png", **fixed(40, 40)),
                hbox("horizontalLayout_84", [
                    card_text("label_88", "消费折扣：", align=CENTER),
                    card_text("label_89", "无", rich_text=False, align=LEFT_VCENTER),
                    hstretch(),
                ], spacing=10),
            ], spacing=6),
            hbox("horizontalLayout_87", [
                picture("label_92", ":/ui/icon_3level.png", **fixed(40, 40)),
                vbox("verticalLayout_54", [
                    hbox("horizontalLayout_81", [
                        card_text("label_85", "距离下一级还需累计充值："),
                        card_text("label_86", "1000元", with_font=False),
                    ], spacing=6),
                    hbox("horizontalLayout_82", [
                        Widget("VIPpar", "progressBar", merge(fixed(190, 12), {
                            "styleSheet": "background-color: rgb(25, 20, 4);", "value": 70})),
                        card_text("parVIPlabel", "100%", rich_text=False, with_font=False),
                    ], spacing=6),
                ], spacing=0),
            ], spacing=6),
        ], spacing=6, margins=ZERO)),
        card_title("widget", "horizontalLayout_78", "label_73",
                   picture("label_76", ":/ui/VIP.png", **fixed(43, 16)), "label_77"),
        card_button("pushTopupx", "充值", CARD_BUTTON, 80, 245),
        rules_button("VIP_therules"),
    ])

    clockin = container("widget_clockin", merge(fixed(400, 314), {
        "styleSheet": own_rule("widget_clockin", "border-image: url(:/ui/bg_clockin.png);")}), children=[
        container("layoutWidget3", {"geometry": rect(40, 60, 304, 106)}, layout=vbox("verticalLayout_57", [
            hbox("horizontalLayout_88", [
                picture("label_93", ":/ui/icon_clock in.png", **fixed(40, 40)),
                hbox("horizontalLayout_89", [
                    card_text("label_105", "连续打卡满7天", rich_text=False, align=LEFT_VCENTER),
                    hstretch(),
                ], spacing=10),
            ], spacing=6),
            hbox("horizontalLayout_90", [
                picture("label_96", ":/ui/icon_home_free 2.png", **fixed(40, 40)),
                hbox("horizontalLayout_91", [
                    vbox("verticalLayout_56", [
                        card_text("label_106", "共可获得300积分", rich_text=False, align=LEFT_VCENTER),
                        card_text("label_98", "共可获得120分钟免费时长", rich_text=False, align=LEFT_VCENTER),
                    ], spacing=0),
                    hstretch(),
                ], spacing=10),
            ], spacing=6),
        ], spacing=10, margins=ZERO)),
        card_title("widget_18", "horizontalLayout_79", "label_78",
                   picture("label_79", ":/ui/每日打卡.png", **fixed(87, 20)), "label_80"),
        rules_button("clockin_therules"),
        stack("stackedWidget_10", 0, [
            page("page_25", children=[card_button("pushTopupx_2", "立即打卡", CARD_BUTTON, 70, 25)]),
            page("page_26", children=[card_button("pushTopupx_4", "今日已打卡", GREY_BUTTON, 70, 25)]),
        ], geometry=rect(10, 220, 381, 80)),
    ])

    small = dict(autoDefault=True, default=True, flat=False, **fixed(40, 27))
    invite_stack = stack("stackedWidget_11", 1, [
        page("page_27", children=[
            card_text("label_103", "绑定邀请码：", align=CENTER, geometry=rect(0, 5, 100, 31)),
            Widget("QLineEdit", "textEdit", merge({"geometry": rect(100, 4, 100, 32)}, fixed(100, 32), {
                "styleSheet": 'background-color: #1A1404;\ncolor: #f7f3ea;\nborder-radius: 3px;\n'
                              'font: 00 13px "微软雅黑";\nborder: 1px solid #3E3A34;'})),
            button("pushButton_bangding", "绑定", SMALL_BUTTON, geometry=rect(215, 7, 40, 27), **small),
        ]),
        page("page_40", children=[
            card_text("label_122", "绑定邀请码：", align=CENTER, geometry=rect(0, 5, 100, 31)),
            card_text("label_125", "注册超过7天无法绑定", centred=False, align=LEFT_VCENTER,
                      geometry=rect(100, 0, 271, 41)),
        ]),
        page("page_28", children=[
            card_text("label_104", "已绑定好友：", align=CENTER, geometry=rect(0, 0, 100, 41)),
            card_text("label_107", '19999999999</p><p align="center"><br/>', align=CENTER,
                      geometry=rect(100, 10, 131, 21), wordWrap=False),
        ]),
    ])
    invitation = container("widget__invitation", merge(fixed(400, 314), {
        "styleSheet": own_rule("widget__invitation", "border-image: url(:/ui/bg_invitation.png);")}), children=[
        container("layoutWidget4", {"geometry": rect(40, 60, 331, 97)}, layout=vbox("verticalLayout_58", [
            hbox("horizontalLayout_92", [
                picture("label_99", ":/ui/icon_invitation3.png", **fixed(40, 40)),
                hbox("horizontalLayout_93", [
                    card_text("label_100", "我的邀请码：", align=CENTER),
                    card_text("label_101", "999999", rich_text=False, align=LEFT_VCENTER),
                    button("pushButton_fuzhi", "复制", SMALL_BUTTON, **small),
                    hstretch(),
                ], spacing=10),
            ], spacing=6),
            hbox("horizontalLayout_94", [
                picture("label_102", ":/ui/icon_home_free .png", **fixed(40, 40)),
                invite_stack,
                hbox("horizontalLayout_95", [], spacing=10),
            ], spacing=6),
        ], spacing=11, margins=ZERO)),
        card_title("widget_32", "horizontalLayout_80", "label_81",
                   picture("label_82", ":/ui/邀请好友.png", **fixed(87, 20)), "label_83"),
        card_button("pushTopupx_3", "立即邀请", CARD_BUTTON, 80, 245),
        rules_button("invitation_therules"),
        container("layoutWidget_2", {"geometry": rect(40, 170, 341, 42)}, layout=hbox("horizontalLayout_102", [
            picture("label_109", ":/ui/icon_invitation.png", **fixed(40, 40)),
            stack("stackedWidget_12", 0, [
                page("page_29", children=[card_text("label_111", "好友充值：得免费时长或周期卡", centred=False,
                                                     align=LEFT_VCENTER, geometry=rect(0, 0, 271, 41))]),
                page("page_30", children=[card_text("label_112", "邀友注册：得120分钟上机特价时长", centred=False,
                                                     align=LEFT_VCENTER, geometry=rect(0, 0, 271, 41))]),
            ]),
            hbox("horizontalLayout_103", [], spacing=10),
        ], spacing=6, margins=ZERO)),
        label("zhece_error_label", "您的注册时间已超过7天，无法建立好友关系！",
              'font: 75 14px "微软雅黑";\ncolor: rgb(255, 208, 46);', geometry=rect(87, 210, 301, 16)),
    ])

    return container("widget_31", {"geometry": rect(0, 0, 1280, 340), "minimumSize": size(0, 340),
                                   "maximumSize": size(MAX, 340), "font": font(None, 10)},
                     layout=hbox("horizontalLayout_77", [
                         hgap(30), vip, hstretch(7), clockin, hstretch(7), invitation, hgap(30),
                     ], spacing=0, margins=ZERO))


def home_page():
    tile = {}
    for n, name in enumerate(("With_low_bt", "professional_bt", "Honour_enjoy_bt", "game_library_bt"), 1):
        tile[name] = button(name, "", hover_tile(":/ui/pic_home_configure%d_n.png" % n,
                                                 ":/ui/pic_home_configure%d_p.png" % n), **fixed(400, 160))
    use = ":/ui/btn_home_Use.png"
    band = stack("stackedWidget_9", 0, [
        page("page_23", children=[Widget("BannaControl", "widget_26", {"geometry": rect(0, 0, 1280, 340)})]),
        page("page_24", children=[feature_cards()]),
    ], minimumSize=size(0, 340))
    last_used = stack("stackedWidget_2", 0, [
        page("page", layout=vbox("verticalLayout_4", [
            button("pushButton_10", "", hover_tile(use, use), **fixed(524, 100)),
            vstretch(),
            vgap(3),
            hbox("horizontalLayout_52", [
                hstretch(),
                label("label_20", "最近登录的配置", 'font: 75 16px "微软雅黑";\ncolor: rgb(142, 107, 57);'),
                hstretch(),
            ], spacing=6),
            vstretch(),
        ], spacing=1, margins=(None, 15, None, 6))),
        page("page_2", layout=vbox("verticalLayout_5", [
            vstretch(),
            hbox("horizontalLayout_14", [
                hstretch(),
                picture("label_2", ":/ui/动效2.gif", **fixed(446, 90)),
                hstretch(),
            ], spacing=6),
            vstretch(),
        ], spacing=6, margins=(11, 11, 11, 11))),
    ], minimumSize=size(560, 160), maximumSize=size(480, 160))

    return page("page_8", layout=vbox("verticalLayout_6", [
        container("widgetCarouselsss", {"minimumSize": size(0, 350)}, layout=vbox("verticalLayout_9", [
            top_strip(), band, vgap(5),
        ], spacing=0, margins=ZERO)),
        hbox("horizontalLayout_45", [
            hgap(30), tile["With_low_bt"], hstretch(10), tile["professional_bt"], hstretch(10),
            tile["Honour_enjoy_bt"], hgap(30),
        ], spacing=0),
        vgap(10),
        hbox("horizontalLayout_46", [
            hgap(30), tile["game_library_bt"], hstretch(30), last_used, hstretch(40),
        ], spacing=0),
        vstretch(21),
    ], spacing=0, margins=ZERO))


# ---------------------------------------------------------------- inner pages

def header():
    titles = [("page_9", "horizontalLayout_56", "gridLayout_2", "label_7", (110, 20), ":/ui/zxpzq.png"),
              ("page_14", "horizontalLayout_59", "gridLayout_5", "label_10", (110, 20),
               ":/ui/configuration_titlefont.png"),
              ("page_13", "horizontalLayout_58", "gridLayout_4", "label_9", (43, 20), ":/ui/Recharge_titlefont.png"),
              ("page_11", "horizontalLayout_57", "gridLayout_3", "label_8", (66, 20), ":/ui/yxk.png"),
              ("page_15", "verticalLayout_36", "gridLayout_6", "label_12", (110, 20),
               ":/ui/configuration_titlefont2.png"),
              ("page_34", "horizontalLayout_76", "gridLayout_8", "label_37", (66, 20), ":/ui/Recharge_zhouqika.png"),
              ("page_45", "horizontalLayout_128", "gridLayout_10", "label_137", (90, 20), ":/ui/pic_ingots_2.png")]
    pages = []
    for name, box_name, grid_name, label_name, (w, h), path in titles:
        cls = "QVBoxLayout" if box_name.startswith("vertical") else "QHBoxLayout"
        pages.append(page(name, layout=box(cls, box_name, [
            grid(grid_name, [
                Cell(0, 1, vstretch()),
                Cell(1, 0, hstretch()),
                Cell(1, 1, picture(label_name, path, minimumSize=size(w, h))),
                Cell(1, 2, hstretch()),
                Cell(2, 1, vstretch()),
            ], spacing=6),
        ], spacing=6, margins=(11, 11, 11, 11))))
    return container("widget_36", {"minimumSize": size(0, 91), "maximumSize": size(MAX, 91),
                                   "styleSheet": own_rule("widget_36", "background-color: rgba(46, 44, 39 ,0.7);")},
                     layout=vbox("verticalLayout_8", [
                         hbox("horizontalLayout_53", [
                             hgap(50),
                             button("pzreturn", "", pic(":/ui/back.png"), **fixed(52, 27)),
                             hstretch(),
                             stack("stackedWidget_6", 6, pages, minimumSize=size(900, 0)),
                             hstretch(),
                             button("btnMenu_Min_pz", "", pic(":/ui/icon_home_minimize.png"), **fixed(20, 15)),
                             hbox("horizontalLayout_54", [], spacing=6),
                             hgap(40),
                             button("btnMenu_Close_pz", "", pic(":/ui/icon_home_close.png"), **fixed(20, 15)),
                             hgap(40),
                             vbox("verticalLayout_28", [hbox("horizontalLayout_47", [], spacing=6)], spacing=0),
                         ], spacing=0),
                     ], spacing=0, margins=ZERO))


def panel(name, w, h, layout=None, children=()):
    return container(name, merge(fixed(w, h), {"styleSheet": own_rule(name, PANEL)}), layout=layout,
                     children=children)


COMBO = ('QComboBox {\nborder: 1px solid #544e43;\nborder-radius: 3px;\npadding: 1px 1px 1px 3px;\n'
         'color: rgb(247, 243, 234);\nfont: normal normal 15px "Microsoft YaHei";\nbackground: transparent;\n'
         'background-color: #191404;\n}\n'
         'QComboBox QAbstractItemView {\nborder: 1px solid #544e43;\ncolor: rgb(247, 243, 234);\n'
         'background-color: #191404;\nfont: normal normal 15px "Microsoft YaHei";\n'
         'selection-background-color: #ffffff;\n}\n'
         'QComboBox QAbstractItemView::item {\nheight: 34px;\nfont: normal normal 15px "Microsoft YaHei";\n}\n'
         'QComboBox QAbstractItemView::item:hover, QComboBox QAbstractItemView::item:selected {\n'
         'background-color: #191404;\n}\n'
         'QComboBox:editable, QComboBox:!editable, QComboBox:editable:on, QComboBox:!editable:on {\n'
         'background: #191404;\n}\n'
         'QComboBox::drop-down:editable:on, QComboBox::drop-down:!editable, QComboBox::drop-down:!editable:on {\n'
         'background: #191404;\n}\n'
         'QComboBox::drop-down {\nsubcontrol-origin: padding;\nsubcontrol-position: top right;\n'
         'padding: 10px 12px 10px 5px;\nbackground-color: #191404;\nwidth: 15px;\nborder-left-width: 0px;\n'
         'border-left-color: darkgray;\nborder-left-style: solid;\nborder-top-right-radius: 3px;\n'
         'border-bottom-right-radius: 3px;\n}\n'
         'QComboBox::down-arrow {\nbackground: transparent;\nimage: url(:/ui/sanjiao.png);\n}')

SESSION_BUTTON = "border-image: url(:/ui/bk205-67.png);\ncolor: rgb(255, 207, 45);"


PANEL_TITLE = 'font: 900 18px "微软雅黑";\ncolor: #f7f3ea;'
PANEL_TITLE_FONT = font(YAHEI, None, 99, True, False)
PANEL_LINE = "background-color: rgb(61, 58, 52);"
CAPTION = 'font: 00 16px "微软雅黑";\ncolor: rgb(255, 207, 45);'
VALUE = 'font: 00 16px "微软雅黑";\ncolor: rgb(247, 243, 234);'
DETAIL_FONT = font(YAHEI, None, None, False, False)


def panel_title(name, layout_name, left, title, text, right):
    return container(name, {"minimumSize": size(301, 30)}, layout=hbox(layout_name, [
        hgap(25),
        label(left, "", PANEL_LINE, **fixed(90, 1)),
        label(title, text, PANEL_TITLE, font=PANEL_TITLE_FONT, alignment=CENTER),
        label(right, "", PANEL_LINE, **fixed(90, 1)),
        hgap(25),
    ], spacing=0, margins=ZERO))


def icon_row(row_name, box_name, icon, path, column):
    """A panel row: the icon, then its caption over its value."""
    return hbox(row_name, [
        hgap(25),
        hbox(box_name, [picture(icon, path, **fixed(68, 67)), hgap(20), column]),
        hstretch(),
    ])


def node_column(name, icon, path, caption, caption_text, value, text, style):
    return vbox(name, [
        picture(icon, path, **fixed(67, 65)),
        vgap(15),
        label(caption, caption_text, CAPTION, font=DETAIL_FONT, alignment=CENTER),
        label(value, text, style, font=DETAIL_FONT, alignment=CENTER),
    ], spacing=6)


def scroll_text(name):
    return Widget("ScrollText", name, {"minimumSize": size(100, 20), "styleSheet": VALUE})


def contact_column(name, outer_row, inner_row, pic_label, path, icon, icon_path, icon_size, caption, text):
    return vbox(name, [
        vstretch(),
        picture(pic_label, path, **fixed(121, 121)),
        vgap(10),
        hbox(outer_row, [
            hstretch(),
            hbox(inner_row, [
                picture(icon, icon_path, **fixed(*icon_size)),
                label(caption, text, VALUE),
            ], spacing=6),
            hstretch(),
        ]),
        vgap(10),
    ], spacing=0)


def price_line(row, items):
    return hbox(row, items + [hstretch()], spacing=6)


def detail_page():
    hardware = panel("widget_4", 341, 421, layout=vbox("verticalLayout_17", [
        vgap(20),
        panel_title("widget_5", "horizontalLayout_15", "label_27", "label_28", "硬件配置", "label_4"),
        vgap(20),
        icon_row("horizontalLayout_24", "horizontalLayout_21", "label_3", ":/ui/icon_1.png",
                 vbox("verticalLayout_13", [
                     vbox("verticalLayout_43", [
                         vstretch(),
                         label("label_45", "CPU", CAPTION, font=DETAIL_FONT, **fixed_height(20)),
                         vgap(5),
                         scroll_text("m_label_46"),
                         vstretch(),
                     ]),
                 ])),
        vgap(30),
        icon_row("horizontalLayout_25", "horizontalLayout_22", "label_34", ":/ui/icon_3.png",
                 vbox("verticalLayout_14", [
                     vgap(7), label("label_47", "显卡", CAPTION, font=DETAIL_FONT), vgap(5),
                     scroll_text("m_label_48"), vgap(7),
                 ])),
        vgap(30),
        icon_row("horizontalLayout_26", "horizontalLayout_23", "label_44", ":/ui/icon_2.png",
                 vbox("verticalLayout_15", [
                     vgap(7), label("label_49", "内存", CAPTION), vgap(5), scroll_text("m_label_50"), vgap(7),
                 ])),
        vstretch(66),
    ], spacing=0, margins=ZERO))

    network = panel("widget_3", 341, 421, layout=vbox("verticalLayout_50", [
        vgap(17),
        panel_title("widget_8", "horizontalLayout_16", "label_29", "label_30", "网络节点", "label_26"),
        vgap(56),
        hbox("horizontalLayout_43", [
            hgap(36),
            node_column("verticalLayout_33", "label_46", ":/ui/net_icon1.png", "label_48", "节点名称", "jiedianlabel",
                        "华南一区", VALUE),
            hgap(32),
            node_column("verticalLayout_46", "label_71", ":/ui/net_icon2.png", "label_72", "延迟", "yanchilabel", "0MS",
                        'font: 00 16px "微软雅黑";\ncolor: rgb(74, 211, 0);'),
            hgap(32),
            node_column("verticalLayout_49", "label_74", ":/ui/net_icon3.png", "label_75", "状态", "zhuangtailabel",
                        "排队中", 'font: 00 16px "微软雅黑";\ncolor: rgb(205, 0, 0);'),
            hstretch(36),
        ], spacing=0),
        vgap(50),
        hbox("horizontalLayout_20", [
            hgap(36),
            Widget("QComboBox", "comboBox", merge(fixed(170, 34), {
                "font": font("Microsoft YaHei", None, 50, False, False), "styleSheet": COMBO,
                "editable": False, "insertPolicy": enum("QComboBox::InsertAtCurrent")}),
                children=[ComboItem("华南一区"), ComboItem("华东一区")]),
            hgap(10),
            button("updatebt", "", pic(":/ui/shuaxin.png"), **fixed(84, 34)),
            hgap(36),
        ]),
        vgap(87),
    ], spacing=0, margins=ZERO))

    struck = 'color: rgb(247, 243, 234);\ntext-decoration: line-through;\nfont: 00 16px "微软雅黑";'
    gold_value = 'color: rgb(255, 207, 45);\nfont: 00 16px "微软雅黑";'
    price = panel("widget_9", 341, 421, layout=vbox("verticalLayout_18", [
        vgap(20),
        panel_title("widget_10", "horizontalLayout_17", "label_31", "label_32", "消费说明", "label_33"),
        vgap(20),
        hbox("horizontalLayout_27", [
            hgap(25),
            hbox("horizontalLayout_29", [picture("label_51", ":/ui/icon_4.png", **fixed(68, 67)), hgap(20)]),
            stack("stackedWidget_13", 0, [
                page("page_31", children=[
                    container("layoutWidget5", {"geometry": rect(0, 0, 201, 78)}, layout=vbox("verticalLayout_19", [
                        vstretch(),
                        price_line("horizontalLayout_96", [label("label_52", "价格：", CAPTION),
                                                           label("label_53", "sadsad", VALUE),
                                                           label("label_113", "sadsad", struck)]),
                        price_line("horizontalLayout_97", [label("label_94", "折后价：", CAPTION),
                                                           label("label_97", "sadsad", gold_value)]),
                        vstretch(),
                    ], spacing=10, margins=ZERO)),
                ]),
                page("page_32", layout=vbox("verticalLayout_60", [
                    vstretch(),
                    price_line("horizontalLayout_108", [label("label_123", "价格：", CAPTION),
                                                        label("label_124", "sadsad", VALUE)]),
                    price_line("horizontalLayout_105", [label("label_116", "周卡余额：", CAPTION),
                                                        label("label_117", "sadsad", VALUE)]),
                    price_line("horizontalLayout_106", [label("label_119", "截止时间：", CAPTION),
                                                        label("label_118", "sadsad", VALUE)]),
                    vstretch(),
                ], spacing=0, margins=ZERO)),
            ], minimumSize=size(200, 0)),
            hstretch(),
        ]),
        vgap(30),
        hbox("horizontalLayout_30", [
            hgap(25),
            hbox("horizontalLayout_31", [
                picture("label_54", ":/ui/icon_5.png", **fixed(68, 67)),
                hgap(20),
                vbox("verticalLayout_22", [label("label_55", "余额", CAPTION), label("label_56", "TextLabel", VALUE)]),
            ]),
            hstretch(),
        ]),
        vgap(30),
        container("widget_24", {"minimumSize": size(0, 68)}, layout=vbox("verticalLayout_35", [
            hbox("horizontalLayout_32", [
                hgap(25),
                stack("stackedWidget_7", 0, [
                    page("page_17", layout=hbox("horizontalLayout_64", [
                        hbox("horizontalLayout_33", [
                            picture("label_57", ":/ui/icon_6.png", **fixed(68, 67)),
                            hgap(20),
                            vbox("verticalLayout_24", [label("label_58", "时间段", CAPTION),
                                                       label("label_59", "TextLabel", VALUE)]),
                        ]),
                        hstretch(93),
                    ], spacing=0, margins=ZERO)),
                    page("page_18"),
                ], minimumSize=size(260, 68), maximumSize=size(MAX, 68)),
                hstretch(),
            ], spacing=0),
        ], spacing=0, margins=ZERO)),
        vgap(25),
        hbox("horizontalLayout_34", [
            hgap(25),
            container("widget_2", {"minimumSize": size(281, 34), "maximumSize": size(281, 33),
                                   "styleSheet": own_rule("widget_2", "border: 2px solid #554f44;\n"
                                                          "background-color: rgb(25, 22, 4);\nborder-radius: 3px;")},
                      layout=hbox("horizontalLayout_35", [
                          Widget("QRadioButton", "radioButton_8", {"minimumSize": size(0, 34), "text": "普通计费"}),
                          Widget("QRadioButton", "radioButton_9", {"minimumSize": size(141, 34), "text": "包时计费"}),
                      ], spacing=0, margins=ZERO)),
            hgap(25),
        ]),
        vstretch(66),
    ], spacing=0, margins=ZERO))

    session_button = dict(font=font(YAHEI, 16, 50, False), **fixed(204, 65))
    bottom = container("widget_11", {"minimumSize": size(0, 210)}, layout=hbox("horizontalLayout_42", [
        hgap(160),
        hbox("horizontalLayout_40", [
            contact_column("verticalLayout_25", "horizontalLayout_37", "horizontalLayout_36", "label_35",
                           ":/ui/qq_6.jpg", "label_60", ":/ui/icon_qq1.png", (23, 24), "label_36", "QQ群"),
            hgap(30),
            contact_column("verticalLayout_26", "horizontalLayout_38", "horizontalLayout_39", "label_61",
                           ":/ui/QR_qq.png", "label_62", ":/ui/icon_wx1.png", (30, 24), "label_63", "微信客服"),
        ], spacing=0),
        hstretch(124),
        stack("stackedWidget_5", 0, [
            page("page_6", layout=vbox("verticalLayout_32", [
                vbox("verticalLayout_27", [
                    vstretch(),
                    hbox("horizontalLayout_41", [
                        hstretch(),
                        label("label_64", rich("已为您推荐相应配置区，祝您上机愉快"),
                              'font: 00 14px "微软雅黑";\ncolor: rgb(247, 243, 234);\n'
                              'border-image: url(:/ui/btn_sjbg.png);',
                              minimumSize=size(330, 30), maximumSize=size(MAX, 30)),
                        hstretch(),
                    ], spacing=6),
                    hbox("horizontalLayout_62", [
                        hstretch(),
                        button("Solvane_pushConnectWI", "", pic(":/ui/btn_sj.png"), **fixed(524, 100)),
                        hstretch(),
                    ], spacing=6),
                    vgap(44),
                ], spacing=0),
            ], spacing=0, margins=ZERO)),
            page("page_7", layout=vbox("verticalLayout_39", [
                hbox("horizontalLayout_61", [
                    hstretch(),
                    button("pushButton_7", "注销下机", SESSION_BUTTON, **session_button),
                    hgap(20),
                    button("pushButton_8", "最小化", SESSION_BUTTON, **session_button),
                    hgap(20),
                    button("pushButton_9", "重新连接", SESSION_BUTTON, **session_button),
                    hstretch(),
                ], spacing=0, margins=(15, 0, None, 25)),
            ], spacing=6, margins=(11, 11, 11, 11))),
            page("page_16"),
        ], minimumSize=size(800, 0)),
        hstretch(160),
    ], spacing=0, margins=(11, 11, 11, 11)))

    return page("page_3", layout=vbox("verticalLayout_29", [
        vbox("verticalLayout_41", [
            vgap(75),
            box("QHBoxLayout", "horizontalLayout_55", [
                hstretch(), hardware, hgap(40), network, hgap(40), price,
                vbox("verticalLayout_42", [], spacing=6), hstretch(),
            ], spacing=0, stretch="1,0,0,0,0,0,0,1"),
            vgap(50),
            bottom,
            vstretch(),
        ], spacing=0, stretch="0,0,0,0,1"),
    ], spacing=0, margins=ZERO))


WECHAT_ALIPAY_PAY = ('QPushButton{\nborder-image: url(:/ui/btn_top-up.png);\ncolor: %s;\n'
                     'font: 900 20px "微软雅黑";\n}\nQPushButton:hover{\n}\n'
                     'QPushButton:pressed{\npadding-right: 3px;\npadding-bottom: 3px;\n}')
PAY_FONT = font(YAHEI, None, 99, True, False)
PLAIN_FONT = font(YAHEI, None, None, False, False)
TAB_CURRENT = 'background-color: #FFA800;\ncolor: #FFFFFF;\nfont: 00 16px "微软雅黑";\nborder-radius: 3px;'
TAB_OTHER = 'background-color: rgb(51, 51, 51);\ncolor: #666666;\nfont: 00 16px "微软雅黑";\nborder-radius: 3px;'


def pay_button(name, colour):
    return button(name, {"Confirmprepaid_2": "生效中"}.get(name, "立即充值"), WECHAT_ALIPAY_PAY % colour,
                  font=PAY_FONT, sizePolicy=("sizepolicy", "Expanding", "Expanding"), **fixed(330, 50))


def agreement_row(layout_name, check, read, agree, agree_style):
    return hbox(layout_name, [
        Widget("checkbtn", check, merge(fixed(24, 24), {"text": "PushButton"})),
        button(read, "我已阅读并同意", 'color: #b9b6af;\nfont: 00 12px "微软雅黑";', font=PLAIN_FONT,
               maximumSize=size(1000, MAX), flat=True),
        button(agree, "《Lumora充值协议》", agree_style, font=PLAIN_FONT, minimumSize=size(122, 0),
               maximumSize=size(130, MAX), flat=True),
        hstretch(),
    ], spacing=0, stretch="0,0,3,0")


def tab_strip(name, outer, inner, first, first_style, second, second_style):
    return container(name, fixed_height(37), layout=hbox(outer, [
        hbox(inner, [
            hgap(120),
            button(first, "云币充值", first_style, **fixed(90, 37)),
            button(second, "月卡购买", second_style, **fixed(90, 37)),
            hstretch(),
        ], spacing=6),
    ], spacing=0, margins=ZERO))


SOFT14 = 'color: #AEA696;\nfont: 00 14px "微软雅黑";'
ORANGE14 = 'color: #CB5B00;\nfont: 00 14px "微软雅黑";'
RULE_LINE = 'color: #AEA696;\nfont: 00 12px "微软雅黑";'
PAY_CAPTION = 'color: rgb(185, 182, 175);\nfont: 00 17px "微软雅黑";'
PAY_AMOUNT = 'color: #FFA800;\nfont: 900 14px "微软雅黑";'
TITLE_FONT = font(YAHEI, 13, 75, True)


def title_text(name, text):
    return label(name, text, "color: #f7f3ea;", font=TITLE_FONT, alignment=CENTER)


def ornament_title(name, layout_name, left, middle, right):
    """A panel's title between the two ornaments."""
    return container(name, {"minimumSize": size(301, 30)}, layout=hbox(layout_name, [
        hstretch(),
        picture(left, ":/ui/Shi-you.png", **fixed(72, 13)),
        hgap(20),
        middle,
        hgap(20),
        picture(right, ":/ui/Shi-zuo.png", **fixed(72, 13)),
        hstretch(),
    ], spacing=0, margins=ZERO))


def tiles(cls, names, w, h):
    return [Widget(cls, n, merge(fixed(w, h), {"styleSheet": "", "text": ""})) for n in names]


def points_line(layout_name, items, gap):
    return hbox(layout_name, items + [hstretch(gap)], spacing=6, margins=ZERO)


def lower_label(layout_name, gap, item):
    """One label of the amount row, pushed down by a gap above it."""
    return vbox(layout_name, [vstretch(gap), item], spacing=6)


def topup_page():
    height20 = {"minimumSize": size(0, 20), "maximumSize": size(MAX, 20)}
    rules = [("label_17", "1.档位首充：完成档位首笔充值后将恢复原价不再赠送云币，不可使用积分抵现；"),
             ("label_138", "2.每月首充：该档位充值在每个自然月均享受一次赠送云币奖励，不可使用积分抵现；"),
             ("label_139", "3.无赠送云币的档位充值可使用积分抵现，最高抵现充值金额的50%，50积分=1元；"),
             ("label_140", "4.累积充值云币可提升VIP等级，VIP等级越高排队越靠前，享受享受消费折扣越多。")]
    amounts = panel("widget_12", 687, 640, layout=vbox("verticalLayout_53", [
        hbox("horizontalLayout_13", [
            hgap(35),
            vbox("verticalLayout_52", [
                vgap(20),
                vbox("verticalLayout_51", [
                    ornament_title("widget_19", "horizontalLayout_48", "label_65", title_text("label_70", "充值金额"), "label_66"),
                    vgap(10),
                    container("widget_34", {"minimumSize": size(0, 20)}, children=[
                        label("label_108", "快速提升VIP", SOFT14, geometry=rect(0, 0, 91, 20), **height20),
                        button("ChongZhi_vip", "查看VIP等级权益", 'font: 00 14px "微软雅黑";\ncolor: #FFA800;',
                               geometry=rect(490, 0, 121, 21), maximumSize=size(152, MAX), font=PLAIN_FONT,
                               flat=True),
                    ]),
                    container("widget_28", layout=vbox("verticalLayout_48", [
                        vgap(5),
                        hbox("horizontalLayout_98", tiles("VIPRadioButton", ("radioButton_V1", "radioButton_V5",
                                                                            "radioButton_V9", "radioButton_v12"),
                                                          110, 40) + [hstretch()], spacing=20),
                        vgap(5),
                        container("widget_35", {"minimumSize": size(0, 20)}, children=[
                            label("label_110", "普通充值（100云币=1元）", SOFT14, geometry=rect(0, 0, 171, 20),
                                  **height20),
                            label("label_114", "上机价格为标准机型折算价格仅供参考。VIP用户畅玩更划算！ ",
                                  'color: #606060;\nfont: 00 14px "微软雅黑";', geometry=rect(190, 0, 421, 20),
                                  **height20),
                        ]),
                        hbox("horizontalLayout_101", tiles("moneyRadioButton", ("radioButton_30", "radioButton_50",
                                                                               "radioButton_100"), 180, 90)
                             + [hstretch()], spacing=36),
                        hbox("horizontalLayout_100", tiles("moneyRadioButton", ("radioButton_200", "radioButton_300",
                                                                               "radioButton_500"), 180, 90)
                             + [hstretch()], spacing=36),
                        hbox("horizontalLayout_99", [
                            Widget("QRadioButton", "radioButton", merge(fixed(240, 50), {
                                "styleSheet": "QRadioButton::indicator {\nwidth: 120px;\nheight: 52px;\n"
                                              "border-radius: 0px;\n}", "text": ""})),
                            hstretch(1000),
                            vbox("verticalLayout_59", [
                                vstretch(10),
                                stack("stackedWidget", 0, [
                                    page("page_10", layout=points_line("horizontalLayout_66", [
                                        label("label_13", "无法使用积分抵现", SOFT14, font=PLAIN_FONT),
                                        label("label_18", "（当前积分180分）", ORANGE14, font=PLAIN_FONT),
                                    ], 88)),
                                    page("page_20", layout=points_line("horizontalLayout_67", [
                                        Widget("checkbtn", "checkbottn_2", merge(fixed(24, 24), {"text": "PushButton"})),
                                        label("label_19", "使用积分抵现", SOFT14, font=PLAIN_FONT),
                                        label("label_21", "（当前积分180分）", ORANGE14, font=PLAIN_FONT),
                                    ], 233)),
                                ], minimumSize=size(500, 24), maximumSize=size(MAX, 24)),
                            ], spacing=6),
                        ], spacing=30),
                    ], spacing=20, margins=(0, None, 0, None))),
                    vgap(15),
                ], spacing=6),
                container("widget_37", merge(fixed(611, 113), {
                    "styleSheet": own_rule("widget_37", "background-color: rgb(25, 20, 4);\nborder-radius: 3px;")}),
                    layout=hbox("horizontalLayout_113", [
                        vbox("verticalLayout_81", [
                            label("label_16", "温馨提示", 'color: #FFA800;\nfont: 00 12px "微软雅黑";'),
                        ] + [label(name, text, RULE_LINE) for name, text in rules],
                            spacing=6, margins=(None, None, None, 9)),
                    ], spacing=6, margins=(None, 5, None, 0))),
                vstretch(),
            ], spacing=6),
            hgap(32),
        ], spacing=0),
    ], spacing=6, margins=ZERO))

    points = container("widget_16", fixed(300, 70), layout=hbox("horizontalLayout_73", [
        hgap(60),
        vbox("verticalLayout_10", [
            hbox("horizontalLayout_68", [
                label("label_25", "消耗积分", PAY_CAPTION, alignment=CENTER),
                label("label_39", "TextLabel", PAY_AMOUNT, alignment=CENTER),
                hstretch(),
            ], spacing=12),
            hbox("horizontalLayout_69", [
                label("label_38", "抵扣金额", PAY_CAPTION, alignment=CENTER),
                label("label_42", "TextLabel", PAY_AMOUNT, alignment=CENTER),
                label("label_40", "元", PAY_CAPTION, alignment=CENTER),
            ], spacing=12),
        ], spacing=9),
        hstretch(27),
    ], spacing=0, margins=(0, None, None, None)))

    payment = panel("widget_21", 390, 640, layout=vbox("verticalLayout_16", [
        hbox("horizontalLayout_4", [
            hgap(29),
            vbox("verticalLayout_7", [
                vgap(30),
                vbox("verticalLayout_2", [
                    ornament_title("widget_22", "horizontalLayout_49", "label_67", title_text("label_68", "支付方式"), "label_69"),
                    vgap(5),
                    container("widget_27", {"minimumSize": size(0, 80)}, layout=hbox("horizontalLayout_71", [
                        hstretch(133),
                        vbox("verticalLayout_11", [
                            vstretch(17),
                            hbox("horizontalLayout_70", [
                                hgap(60),
                                lower_label("verticalLayout_23", 10, label(
                                    "label_43", "实际支付", PAY_CAPTION, alignment=CENTER, minimumSize=size(0, 30))),
                                lower_label("verticalLayout_47", 40, label(
                                    "money_2", "30", 'font: 75 30pt "微软雅黑";\ncolor: #FFA800;',
                                    font=font(YAHEI, 30, 9, False, False),
                                    alignment=flags("Qt::AlignBottom|Qt::AlignJustify"))),
                                lower_label("verticalLayout_45", 10, label(
                                    "user_money_3", "元", "color: #FFA800;", font=font("微软雅黑 Light", 12, 75, True),
                                    alignment=LEFT_VCENTER, minimumSize=size(0, 30))),
                                hstretch(300),
                            ], spacing=0),
                            points,
                        ], spacing=6),
                        hstretch(161),
                    ], spacing=6, margins=(11, 11, 11, 11))),
                    vstretch(20),
                    hbox("horizontalLayout", [
                        Widget("QRadioButton", "radioButton_weixin", merge(fixed(165, 65), {"text": ""})),
                        Widget("QRadioButton", "radioButton_zhifubao", merge(fixed(165, 65), {"text": ""})),
                        hstretch(),
                    ], spacing=0),
                    vgap(30),
                    hbox("horizontalLayout_5", [
                        picture("label", ":/ui/Recharge_ye.png", **fixed(36, 36)),
                        label("label_6", "可用余额", 'color: #f7f5e9;\nfont: 00 18px "微软雅黑";', font=PLAIN_FONT),
                        label("user_money", "12元", 'color: #FFA800;\nfont: 900 17px "微软雅黑";', font=PAY_FONT),
                        hstretch(),
                    ], spacing=6),
                    vgap(15),
                    hbox("horizontalLayout_8", [pay_button("Confirmprepaid", "#FFA800"), hstretch()], spacing=6),
                    vgap(8),
                    agreement_row("horizontalLayout_2", "checkbottn", "pushButton", "agreementbtn",
                                  'font: 00 12px "微软雅黑";\ncolor: #CB5B00;'),
                ], spacing=0),
                vgap(110),
            ], spacing=0),
            hgap(27),
        ], spacing=0),
    ], spacing=0, margins=ZERO))

    return page("page_4", layout=vbox("verticalLayout_30", [
        vstretch(50),
        tab_strip("widget_54", "horizontalLayout_141", "horizontalLayout_142",
                  "pushButton_chongzhi_2", TAB_CURRENT, "pushButton_yueka", TAB_OTHER),
        hbox("horizontalLayout_51", [
            hgap(90),
            hbox("horizontalLayout_50", [amounts, hstretch(), payment], spacing=0),
            hgap(87),
        ], spacing=0),
        vstretch(50),
    ], spacing=0, margins=ZERO))


def game_library_page():
    search = container("widget_47", merge(fixed(250, 28), {
        "styleSheet": own_rule("widget_47", "background-image: url(:/ui/25741.png);")}),
        layout=hbox("horizontalLayout_123", [
            Widget("QLineEdit", "lineEdit", merge(fixed(200, 28), {
                "focusPolicy": enum("Qt::StrongFocus"),
                "styleSheet": 'font: 00 14px "Microsoft YaHei";\ncolor: #FFFFFF;\n'
                              'background-color: transparent;\nborder-width: 0;\nborder-style: outset;'})),
            Widget("QRadioButton", "radioButton_5", {
                "minimumSize": size(27, 27), "maximumSize": size(27, MAX),
                "font": font(YAHEI, None, 50, False, False),
                "styleSheet": "QRadioButton{\n}\nQRadioButton::indicator {\n"
                              "border-image: url(:/ui/icon_search.png);\nwidth: 0px;\nheight: 0px;\n}\n"
                              "QRadioButton::unchecked {\nborder-image: url(:/ui/icon_search.png);\n"
                              "color: #b6571a;\n}\nQRadioButton::checked {\n"
                              "border-image: url(:/ui/icon_search.png);\ncolor: #b6571a;\n}",
                "text": ""}),
        ], spacing=0, margins=ZERO))

    loading = ":/ui/游戏库加载动画.gif"
    lists = stack("stackedWidget_8", 1, [
        page("page_21", children=[
            container("widget_17", {"geometry": rect(0, 0, 1231, 631), "minimumSize": size(1016, 580)}, children=[
                Widget("QScrollArea", "scrollArea", {"geometry": rect(0, 0, 1221, 630),
                                                     "minimumSize": size(1220, 630), "widgetResizable": True},
                       children=[container("scrollAreaWidgetContents",
                                           {"geometry": rect(0, 0, 1219, 628), "minimumSize": size(1200, 0)},
                                           layout=vbox("verticalLayout_78", [
                                               container("widget_23", {"minimumSize": size(0, 0)}),
                                               vstretch(279),
                                           ], spacing=0, margins=ZERO))]),
            ]),
        ]),
        page("page_22", children=[
            stack("stackedWidget_16", 0, [
                page("stackedWidget_14Page1", layout=grid("gridLayout_7", [
                    Cell(0, 0, label("label_50", "", pic(loading), **fixed(100, 100))),
                ], spacing=6, margins=(11, 11, 11, 11))),
                page("page_46", layout=vbox("verticalLayout_73", [
                    vstretch(),
                    hbox("horizontalLayout_145", [
                        hstretch(), picture("label_145", ":/ui/Fanded.png", **fixed(222, 222)), hstretch(),
                    ], spacing=6),
                    hbox("horizontalLayout_165", [
                        hstretch(37),
                        label("label_146", "暂无此游戏，告诉我你想玩的游戏",
                              'font: 000 14px "微软雅黑";\ncolor: #666666;'),
                        hstretch(37),
                    ], spacing=6),
                    hbox("horizontalLayout_166", [
                        hstretch(34),
                        button("Fandedbt", "告诉我你想玩的游戏", 'font: 900 14px "微软雅黑";\ncolor: #FFFFFF;\n'
                               'border-radius: 15px;\nbackground-color: #FFA800;', **fixed(190, 30)),
                        hstretch(34),
                    ], spacing=6),
                    vstretch(),
                ], spacing=6, margins=(11, 11, 11, 11))),
            ], geometry=rect(0, 0, 1191, 580), minimumSize=size(1016, 580)),
        ]),
        page("page_41", children=[
            container("widget_25", {"geometry": rect(0, 0, 1221, 598), "minimumSize": size(1016, 580)}, children=[
                Widget("QScrollArea", "scrollArea_3", {"geometry": rect(0, 0, 1221, 680),
                                                       "minimumSize": size(1100, 680), "widgetResizable": True},
                       children=[container("scrollAreaWidgetContents_3", {"geometry": rect(0, 0, 1219, 678)},
                                           layout=vbox("verticalLayout_79", [
                                               container("widget_41", {"minimumSize": size(0, 0)}),
                                               vstretch(279),
                                           ], spacing=0, margins=ZERO))]),
            ]),
        ]),
    ], minimumSize=size(0, 580))

    panel_77 = container("widget_77", {"minimumSize": size(1230, 700), "styleSheet": own_rule(
        "widget_77", "background-color: rgba(46, 44, 39 ,0.7);\nborder-radius: 5px;")},
        layout=hbox("horizontalLayout_7", [
            vbox("verticalLayout_38", [
                vgap(5),
                hbox("horizontalLayout_116", [
                    hgap(10),
                    container("widget_7", {"minimumSize": size(0, 40), "maximumSize": size(MAX, 30)}, children=[
                        container("layoutWidget_8", {"geometry": rect(940, 0, 252, 32)},
                                  layout=hbox("horizontalLayout_122", [search], spacing=0, margins=ZERO)),
                    ]),
                ], spacing=6),
                hbox("horizontalLayout_60", [Spacer(10, 1, "Fixed", "Minimum"), Spacer(40, 1, "Expanding", "Minimum")],
                     spacing=0),
                lists,
            ], spacing=0, margins=ZERO),
        ], spacing=6, margins=(None, None, 0, None)))

    return page("page_5", layout=vbox("verticalLayout_21", [
        hbox("horizontalLayout_10", [
            vbox("verticalLayout_31", [
                Spacer(20, 20, "Minimum", "Minimum"),
                container("widget_6", {"minimumSize": size(1, 0), "maximumSize": size(1, MAX),
                                       "styleSheet": "background-color: rgba(25, 20, 4,0.7);"}, children=[
                    Widget("QRadioButton", "radioButton_2", {
                        "geometry": rect(30, 690, 89, 16),
                        "styleSheet": "QRadioButton::indicator {\nwidth: 0px;\nheight: 0px;\n}\n"
                                      "QRadioButton::unchecked {\n}\nQRadioButton::checked {\n}",
                        "text": ""}),
                ]),
            ], spacing=0),
            vbox("verticalLayout_20", [vstretch(), panel_77, vstretch()], spacing=0),
            hgap(20),
        ], spacing=0, margins=ZERO),
    ], spacing=0, margins=ZERO))


# A form layout used as a grid, with its two spacings of its own.
class FormGrid(Layout):
    def __init__(self, name, items, spacing, hspacing, vspacing, margins):
        Layout.__init__(self, "QFormLayout", name, items, spacing=spacing, margins=margins,
                        props={"horizontalSpacing": hspacing, "verticalSpacing": vspacing})

LINE_90 = "background-color: rgb(61, 58, 52);"
GREY_17 = 'color: rgb(185, 182, 175);\nfont: 00 17px "微软雅黑";'
AMOUNT_FONT = font(YAHEI, 30, 9, False, False)
UNIT_FONT = font("微软雅黑 Light", 12, 75, True)
BOTTOM_JUSTIFY = flags("Qt::AlignJustify|Qt::AlignBottom")


def amount_row(row, gap, columns, tail):
    """The amount to pay: the caption, the amount and its unit, each at the
    foot of a column under an expanding gap."""
    items = [hgap(gap)]
    for column, hint, widget in columns:
        items.append(vbox(column, [vstretch(hint), widget], spacing=6))
    return hbox(row, items + [hstretch(tail)], spacing=0)


def amount_labels(caption, money, unit, money_text, colour):
    return [
        ("caption", label(caption, "实际支付", GREY_17, alignment=CENTER, minimumSize=size(0, 30))),
        ("money", label(money, money_text, 'font: 75 30pt "微软雅黑";\ncolor: %s;' % colour, font=AMOUNT_FONT,
                        alignment=BOTTOM_JUSTIFY)),
        ("unit", label(unit, "元", "color: %s;" % colour, font=UNIT_FONT, alignment=LEFT_VCENTER,
                       minimumSize=size(0, 30))),
    ]


def card_pay_panel(name, outer, row, column, group, items):
    return panel(name, 390, 640, layout=vbox(outer, [
        hbox(row, [
            hgap(29),
            vbox(column, [vgap(30), vbox(group, items, spacing=0), vgap(110)], spacing=0),
            hgap(27),
        ], spacing=0),
    ], spacing=0, margins=ZERO))


CARD_RULES = ("1.支付购买：购买成功后立即生效，周期卡生效期间暂不支持叠加使用；\n"
              "2.使用规则：Windows/安卓/iOS端标配、专业版通用，不限制上机时间段，时长耗完或过期自动失效；\n"
              "3.计费规则：上机消费优先扣除免费时长、依次扣除周期卡时长；\n"
              "4.周期卡一经售出，非质量问题，概不退还。\n")


def period_card_page():
    offer = dict(styleSheet="", text="RadioButton", **fixed(290, 200))
    cards = panel("widget_33", 687, 640, layout=vbox("verticalLayout_61", [
        hbox("horizontalLayout_109", [
            hgap(35),
            vbox("verticalLayout_62", [
                vgap(30),
                vbox("verticalLayout_63", [
                    container("widget_38", {"minimumSize": size(301, 30)}, layout=hbox("horizontalLayout_110", [
                        hstretch(),
                        label("label_115", "", LINE_90, **fixed(90, 1)),
                        hstretch(),
                        title_text("label_120", "选择周期卡"),
                        hstretch(),
                        label("label_121", "", LINE_90, **fixed(90, 1)),
                        hstretch(),
                    ], spacing=0, margins=ZERO)),
                ], spacing=6),
                FormGrid("formLayout", [
                    Cell(0, 0, Widget("CycleRadioButton", "radioButton_3", dict(offer))),
                    Cell(0, 1, Widget("CycleRadioButton", "radioButton_4", dict(offer))),
                    Cell(1, 0, Widget("CycleRadioButton", "radioButton_6", dict(offer))),
                    Cell(1, 1, Widget("QRadioButton", "radioButton_7", {
                        "styleSheet": "QRadioButton::indicator {\nbackground-color: rgba(26,25, 22,0.9);\n"
                                      "width: 0px;\nheight: 0px;\nfont: 00 16px \"微软雅黑\";\n}",
                        "text": ""})),
                ], spacing=6, hspacing=20, vspacing=10, margins=(5, None, None, None)),
                vstretch(),
                container("widget_42", {"minimumSize": size(616, 130), "maximumSize": size(611, 130),
                                        "styleSheet": own_rule("widget_42", "background-color: rgb(25, 20, 4);\n"
                                                                            "border-radius: 3px;")}, children=[
                    label("label_5", CARD_RULES, 'color: #FFBB16;\nfont: 00 12px "微软雅黑";',
                          geometry=rect(30, 40, 561, 81)),
                    label("label_22", "【周期卡说明】", 'color: #FFBB16;\nfont: 00 16px "微软雅黑";',
                          geometry=rect(20, 15, 110, 18), minimumSize=size(110, 18), maximumSize=size(95, 16)),
                ]),
                vgap(10),
                vstretch(),
            ], spacing=6),
            hgap(32),
        ], spacing=0),
    ], spacing=6, margins=ZERO))

    caption, money, unit = (w for _, w in amount_labels("label_130", "money_3", "user_money_4", "  ---  ",
                                                        "rgb(255, 207, 45)"))
    pay = card_pay_panel("widget_43", "verticalLayout_44", "horizontalLayout_117", "verticalLayout_66",
                         "verticalLayout_67", [
        container("widget_44", {"minimumSize": size(301, 30)}, layout=hbox("horizontalLayout_118", [
            label("label_127", "", LINE_90, **fixed(90, 1)),
            title_text("label_128", "支付方式"),
            label("label_129", "", LINE_90, **fixed(90, 1)),
        ], spacing=0, margins=ZERO)),
        vgap(5),
        container("widget_45", {"minimumSize": size(0, 80)}, layout=hbox("horizontalLayout_119", [
            hstretch(133),
            vbox("verticalLayout_68", [
                vstretch(17),
                amount_row("horizontalLayout_120", 60, [("verticalLayout_69", 10, caption),
                                                        ("verticalLayout_70", 40, money),
                                                        ("verticalLayout_71", 10, unit)], 300),
                container("widget_46", fixed(300, 70), layout=hbox("horizontalLayout_121", [
                    hgap(60), hstretch(27)], spacing=0, margins=(0, None, None, None))),
            ], spacing=6),
            hstretch(161),
        ], spacing=6, margins=(11, 11, 11, 11))),
        vstretch(20),
        stack("stackedWidget_14", 1, [
            page("page_35", children=[
                container("layoutWidget7", {"geometry": rect(0, 0, 331, 67)}, layout=hbox("horizontalLayout_124", [
                    Widget("QRadioButton", "radioButton_weixin_2", {"minimumSize": size(164, 65), "text": ""}),
                    Widget("QRadioButton", "radioButton_zhifubao_2", {"minimumSize": size(165, 65),
                                                                      "maximumSize": size(165, MAX), "text": ""}),
                    hstretch(),
                ], spacing=0, margins=ZERO)),
            ]),
            page("page_36", children=[
                label("label_41", "周期卡生效中，不可叠加使用", 'font: 00 18px "微软雅黑";\ncolor: #524E46;',
                      geometry=rect(40, 20, 241, 21)),
            ]),
        ], minimumSize=size(165, 70)),
        vgap(30),
        hbox("horizontalLayout_125", [hstretch()], spacing=6),
        vgap(15),
        hbox("horizontalLayout_126", [pay_button("Confirmprepaid_2", "rgb(255, 207, 45)"), hstretch()], spacing=6),
        vgap(8),
        agreement_row("horizontalLayout_127", "checkbottn_4", "pushButton_18", "agreementbtn_2",
                      'font: 00 12px "微软雅黑";\ncolor: rgb(255, 207, 45);'),
    ])
    return page("page_19", children=[
        container("layoutWidget6", {"geometry": rect(0, 10, 1300, 738)}, layout=vbox("verticalLayout_74", [
            vstretch(),
            hbox("horizontalLayout_104", [
                hgap(90),
                hbox("horizontalLayout_107", [cards, hstretch(), pay], spacing=0),
                hgap(87),
            ], spacing=0),
            vstretch(),
        ], spacing=0, margins=ZERO)),
    ])


DETAIL_COMBO = ('QComboBox {\nborder: 1px solid #544e43;\nborder-radius: 3px;\npadding: 1px 1px 1px 3px;\n'
                'color: #AEA696;\nfont: normal normal 15px "Microsoft YaHei";\nbackground: transparent;\n'
                'background-color: #191404;\n}\n'
                '/* the drop-down list */\n'
                'QComboBox QAbstractItemView {\nborder: 1px solid #544e43;\ncolor: rgb(247, 243, 234);\n'
                'background-color: #191404;\nfont: normal normal 15px "Microsoft YaHei";\n'
                'selection-background-color: #544e43;\n}\n'
                '/* one row of the list */\n'
                'QComboBox QAbstractItemView::item {\nheight: 34px;\nfont: normal normal 15px "Microsoft YaHei";\n}\n'
                'QComboBox QAbstractItemView::item:hover {\nbackground-color: #191404;\n}\n'
                'QComboBox QAbstractItemView::item:selected {\nbackground-color: #191404;\n}\n'
                'QComboBox:editable {\nbackground: #191404;\n}\n'
                'QComboBox:!editable {\nbackground: #191404;\n}\n'
                'QComboBox:editable:on {\nbackground: #191404;\n}\n'
                'QComboBox:!editable:on {\nbackground: #191404;\n}\n'
                'QComboBox::drop-down:editable:on {\nbackground: #191404;\n}\n'
                'QComboBox::drop-down:!editable {\nbackground: #191404;\n}\n'
                'QComboBox::drop-down:!editable:on {\nbackground: #191404;\n}\n'
                '/* while the list is open */\n'
                'QComboBox:on {\n}\n'
                '/* the arrow box at the right */\n'
                'QComboBox::drop-down {\nsubcontrol-origin: padding;\nsubcontrol-position: top right;\n'
                'padding: 10px 12px 10px 5px;\nbackground-color: #191404;\nwidth: 15px;\nborder-left-width: 0px;\n'
                'border-left-color: darkgray;\nborder-left-style: solid;\nborder-top-right-radius: 3px;\n'
                'border-bottom-right-radius: 3px;\n}\n'
                'QComboBox::down-arrow {\nbackground: transparent;\nimage: url(:/ui/sanjiao.png);\n}')
HEADING_CELL = 'color: rgb(174, 166, 150);\nfont: 14px "微软雅黑";\nborder-radius: 2px;\nbackground: #43403A;'
GREEN_CELL = 'color: #5DAB32;\nfont: 14px "微软雅黑";\nborder-radius: 2px;\nbackground: #1F1D1B;'
GREY_CELL = 'font: 14px "微软雅黑";\ncolor: #AEA696;\nborder-radius: 2px;\nbackground: #1F1D1B;'


def heading(name, text, **props):
    return label(name, text, HEADING_CELL, alignment=CENTER, **merge(fixed(90, 28), props))


def value_cell(name, text, style=GREY_CELL, **props):
    return label(name, text, style, alignment=CENTER, **(props or fixed(210, 28)))


def contact(column, row, inner, code, code_path, icon, icon_path, icon_size, text_name, text):
    return vbox(column, [
        vstretch(),
        picture(code, code_path, **fixed(121, 121)),
        vgap(10),
        hbox(row, [
            hstretch(17),
            hbox(inner, [
                picture(icon, icon_path, **fixed(*icon_size)),
                label(text_name, text, 'font: 00 16px "微软雅黑";\ncolor: rgb(247, 243, 234);'),
            ], spacing=6),
            hstretch(17),
        ], spacing=0),
        vgap(10),
    ], spacing=0)


def game_detail_page():
    start = ('QPushButton{\ncolor: #333333;\nfont: 999 18px "微软雅黑";\nborder-radius: 5px;\nbackground: #FFCF2D;\n}\n'
             'QPushButton:hover{\nbackground: #FFA800;\n}\nQPushButton:pressed{\nbackground: #FFA800;\n}')
    pill = ('QPushButton{\ncolor: #AEA696;\nfont: 999 14px "微软雅黑";\nborder-radius: 12px;\nbackground: #43403A;\n}\n'
            'QPushButton:hover{\nbackground: #43403A;\n}\nQPushButton:pressed{\nbackground: #43403A;\n}')
    step = dict(sizeIncrement=size(90, 25), baseSize=size(90, 25))

    column = container("widget_48", {"minimumSize": size(341, 708), "maximumSize": size(341, 709),
                                     "styleSheet": own_rule("widget_48", PANEL)}, layout=vbox("verticalLayout_82", [
        vgap(20),
        container("widget_39", fixed_height(120), layout=vbox("verticalLayout_76", [
            hbox("horizontalLayout_63", [
                vbox("verticalLayout_72", [
                    heading("label_126", "节点名称", **step),
                    heading("label_132", "延时", **step),
                    heading("label_133", "状态", **step),
                    button("pushButton_6", "刷新", HEADING_CELL, **fixed(90, 28)),
                ], spacing=1),
                vbox("verticalLayout_75", [
                    value_cell("label_131", "TextLabel", GREEN_CELL),
                    value_cell("label_135", "TextLabel", 'color: #5DAB32;\nbackground: #1F1D1B;\n'
                                                         'font: 14px "微软雅黑";\nborder-radius: 2px;'),
                    value_cell("label_136", "TextLabel"),
                    hbox("horizontalLayout_6", [
                        Widget("QComboBox", "comboBox_2", merge(fixed(210, 28), {
                            "font": font("Microsoft YaHei", None, 50, False, False), "styleSheet": DETAIL_COMBO,
                            "editable": False, "insertPolicy": enum("QComboBox::InsertAtCurrent"),
                            "sizeAdjustPolicy": enum("QComboBox::AdjustToMinimumContentsLengthWithIcon")}),
                            children=[ComboItem("延迟优先"), ComboItem("状态优先")]),
                    ], spacing=1),
                ], spacing=1),
            ], spacing=6),
        ], spacing=0, margins=(18, 0, 11, 0))),
        vgap(20),
        hbox("horizontalLayout_133", [
            stack("stackedWidget_15", 1, [
                page("page_38", layout=vbox("verticalLayout_77", [
                    hbox("horizontalLayout_135", [
                        heading("label_151", "价格"),
                        value_cell("label_152", "sadsad", minimumSize=size(210, 28), maximumSize=size(MAX, 28)),
                        value_cell("label_153", "sadsad"),
                    ], spacing=6),
                    hbox("horizontalLayout_136", [
                        heading("label_154", "折后价"),
                        value_cell("label_155", "sadsad"),
                    ], spacing=6),
                    vgap(1),
                ], spacing=1, margins=(18, 0, 11, 0))),
                page("page_39", layout=vbox("verticalLayout_84", [
                    hbox("horizontalLayout_138", [heading("label_158", "周期卡"), value_cell("label_159", "sadsad")],
                         spacing=6),
                    hbox("horizontalLayout_137", [heading("label_156", "到期时间"), value_cell("label_157", "sadsad")],
                         spacing=6),
                ], spacing=1, margins=(18, 0, 11, 1))),
            ], maximumSize=size(MAX, 60)),
        ], spacing=0, margins=(0, None, 0, 0)),
        hbox("horizontalLayout_140", [heading("label_163", "余额"), value_cell("label_164", "TextLabel")],
             spacing=6, margins=(18, None, 11, None)),
        vgap(5),
        stack("stackedWidget_17", 0, [
            page("page_42", layout=vbox("verticalLayout_91", [
                vbox("verticalLayout_92", [
                    vgap(5),
                    hbox("horizontalLayout_154", [
                        button("Solvane_pushConnectWI_2", "开始游戏", start, **fixed(320, 40))], spacing=0),
                    vgap(5),
                ], spacing=0),
            ], spacing=0, margins=ZERO)),
            Widget("QWidget", "page_44", {"minimumSize": size(0, 60)}, layout=hbox("horizontalLayout_114", [
                vbox("verticalLayout_93", [
                    vgap(5),
                    hbox("horizontalLayout_155", [
                        button("Solvane_pushConnectWI_3", "闪退重连（若已下机会重新上机）",
                               'color: #333333;\nfont: 999 18px "微软雅黑";\nborder-radius: 5px;\nbackground: #FFCF2D;',
                               **fixed(320, 40))], spacing=6),
                    vgap(5),
                ], spacing=0),
            ], spacing=0, margins=ZERO)),
        ], maximumSize=size(MAX, 60)),
        stack("stackedWidget_18", 1, [
            Widget("QWidget", "page_48", fixed_height(30), layout=vbox("verticalLayout_98", [
                vbox("verticalLayout_99", [
                    vgap(1),
                    hbox("horizontalLayout_158", [hgap(10), button("my_game", "", pill, **fixed(100, 24)),
                                                  hstretch()], spacing=0),
                    vgap(1),
                ], spacing=0),
            ], spacing=0, margins=ZERO)),
            Widget("QWidget", "page_49", {"maximumSize": size(MAX, 30)}, layout=hbox("horizontalLayout_130", [
                hgap(10),
                vbox("verticalLayout_100", [], spacing=0),
                button("delete_my_game", "", pill, **fixed(90, 24)),
                hstretch(),
            ], spacing=0, margins=ZERO)),
        ], **fixed_height(30)),
        hbox("horizontalLayout_148", [
            hstretch(10),
            contact("verticalLayout_89", "horizontalLayout_149", "horizontalLayout_150", "label_168", ":/ui/qq_6.jpg",
                    "label_169", ":/ui/icon_qq1.png", (23, 24), "label_170", "QQ群"),
            hstretch(0),
            contact("verticalLayout_90", "horizontalLayout_151", "horizontalLayout_152", "label_171", ":/ui/QR_qq.png",
                    "label_172", ":/ui/icon_wx1.png", (30, 24), "label_173", "微信客服"),
            hstretch(10),
        ], spacing=0),
        vstretch(), vstretch(), vstretch(),
    ], spacing=0, margins=(0, 0, 0, 9)))

    video = Widget("QScrollArea", "scrollArea_2", {"minimumSize": size(850, 0), "maximumSize": size(850, MAX),
                                                   "widgetResizable": True}, children=[
        container("scrollAreaWidgetContents_2", {"geometry": rect(0, 0, 831, 418), "maximumSize": size(840, MAX),
                                                 "styleSheet": "background-color: rgba(46, 44, 39 ,0.7);"},
                  layout=vbox("verticalLayout_65", [
                      container("widget_50", layout=vbox("verticalLayout_86", [
                          # The video's place: the web engine loads only when a video plays.
                          Widget("WebViewSlot", "m_Video", {
                              "minimumSize": size(675, 380), "maximumSize": size(830, 380),
                              "styleSheet": "background-color: rgba(44, 42, 37,0.9 );\n"
                                            "border: 1px solid rgba(85,79,68,0.9);\nborder-radius: 3px;"}),
                          vgap(10),
                          container("widget_video", {"styleSheet": "background-color: rgba(46, 44, 39 ,0.7);"}),
                          vstretch(),
                      ], spacing=0, margins=ZERO)),
                  ], spacing=6, margins=(11, 11, 11, 11))),
    ])

    return page("page_37", layout=vbox("verticalLayout_94", [
        vbox("verticalLayout_64", [
            vgap(5),
            box("QHBoxLayout", "horizontalLayout_112", [
                hgap(20), video, hgap(20), column, vbox("verticalLayout_88", [], spacing=6), hgap(20),
            ], spacing=0, stretch="1,0,0,0,0,1"),
        ], spacing=0),
    ], spacing=6, margins=(11, 11, 11, 11)))


def loading_page():
    return page("page_43", layout=vbox("verticalLayout_80", [
        container("widget_49", {"minimumSize": size(1016, 580), "styleSheet": own_rule(
            "widget_49", "background-color: rgba(46, 44, 39 ,0.7);")}, layout=grid("gridLayout_9", [
                Cell(0, 0, label("label_134", "", pic(":/ui/游戏库加载动画.gif"), **fixed(120, 20))),
            ], spacing=6, margins=(11, 11, 11, 11))),
    ], spacing=6, margins=(11, 11, 11, 11)))


def month_card_page():
    card = panel("widget_40", 687, 640, layout=vbox("verticalLayout_83", [
        hbox("horizontalLayout_131", [
            hgap(35),
            vbox("verticalLayout_85", [
                vgap(20),
                vbox("verticalLayout_87", [
                    ornament_title("widget_51", "horizontalLayout_132", "label_141",
                                   title_text("label_142", "购买月卡"), "label_143"),
                    vgap(10),
                    container("widget_52", fixed_height(18), layout=hbox("horizontalLayout_143", [
                        hstretch(536),
                        button("pushButton_yuekashuoming", "月卡说明",
                               'color: rgb(185, 182, 175);\nfont: 00 13px "微软雅黑";', flat=True, **fixed(60, 15)),
                        picture("label_144", ":/ui/shi-gantanhao.png", **fixed(13, 13)),
                    ], spacing=0, margins=ZERO)),
                    vgap(15),
                ], spacing=6),
                Widget("QRadioButton", "radioButton_10", merge(fixed(278, 185), {
                    "styleSheet": "QRadioButton{\nborder-image: url(:/ui/shi-yueka.png);\n}\n"
                                  "QRadioButton::indicator {\nwidth: 0px;\nheight: 0px;\n}\n"
                                  "QRadioButton::unchecked {\n}\nQRadioButton::checked {\n}",
                    "text": ""})),
                vstretch(),
            ], spacing=6),
            hgap(32),
        ], spacing=0),
    ], spacing=6, margins=ZERO))

    caption, money, unit = (w for _, w in amount_labels("label_177", "money_4", "user_money_5", "30", "#FFA800"))
    orange_17 = 'color: #FFA800;\nfont: 00 17px "微软雅黑";'
    pay = card_pay_panel("widget_56", "verticalLayout_101", "horizontalLayout_146", "verticalLayout_102",
                         "verticalLayout_103", [
        ornament_title("widget_57", "horizontalLayout_147", "label_174", title_text("label_175", "支付方式"),
                       "label_176"),
        vgap(5),
        container("widget_58", {"minimumSize": size(0, 80)}, layout=hbox("horizontalLayout_153", [
            hstretch(133),
            vbox("verticalLayout_104", [
                vstretch(17),
                amount_row("horizontalLayout_156", 80, [("verticalLayout_105", 10, caption),
                                                        ("verticalLayout_106", 40, money),
                                                        ("verticalLayout_107", 10, unit)], 240),
                container("widget_59", fixed(300, 70), layout=hbox("horizontalLayout_157", [
                    hgap(60),
                    vbox("verticalLayout_108", [
                        hbox("horizontalLayout_159", [
                            hstretch(),
                            label("label_178", "立即到账", GREY_17, alignment=CENTER),
                            label("label_179", "600云币   ", 'color: #FFA800;\nfont: 000 16px "微软雅黑";',
                                  alignment=CENTER),
                            hstretch(),
                        ], spacing=0),
                        hbox("horizontalLayout_160", [
                            label("label_180", "剩余5400云币", GREY_17, alignment=CENTER),
                            label("label_181", "每天签到", orange_17, alignment=CENTER),
                            label("label_182", "领取", GREY_17, alignment=CENTER),
                        ], spacing=0),
                    ], spacing=9),
                    hstretch(27),
                ], spacing=0, margins=(0, None, None, None))),
            ], spacing=6),
            hstretch(161),
        ], spacing=6, margins=(11, 11, 11, 11))),
        vstretch(20),
        hbox("horizontalLayout_161", [
            Widget("QRadioButton", "radioButton_weixin_3", merge(fixed(165, 65), {"text": ""})),
            Widget("QRadioButton", "radioButton_zhifubao_3", merge(fixed(165, 65), {"text": ""})),
            hstretch(),
        ], spacing=0),
        vgap(30),
        hbox("horizontalLayout_162", [
            picture("label_183", ":/ui/Recharge_ye.png", **fixed(36, 36)),
            label("label_184", "可用余额", 'color: #f7f5e9;\nfont: 00 18px "微软雅黑";', font=PLAIN_FONT),
            label("user_money_2", "12元", 'color: #FFA800;\nfont: 900 17px "微软雅黑";', font=PAY_FONT),
            hstretch(),
        ], spacing=6),
        vgap(15),
        hbox("horizontalLayout_163", [pay_button("Confirmprepaid_3", "#FFA800"), hstretch()], spacing=6),
        vgap(8),
        agreement_row("horizontalLayout_164", "checkbottn_5", "pushButton_5", "agreementbtn_3",
                      'font: 00 12px "微软雅黑";\ncolor: #CB5B00;'),
    ])

    return page("page_33", layout=vbox("verticalLayout_110", [
        vbox("verticalLayout_109", [
            vstretch(),
            tab_strip("widget_53", "horizontalLayout_139", "horizontalLayout_134",
                      "pushButton_chongzhi", TAB_OTHER, "pushButton_15", TAB_CURRENT),
            hbox("horizontalLayout_115", [
                hgap(90),
                hbox("horizontalLayout_129", [card, hstretch(), pay], spacing=0),
                hgap(87),
            ], spacing=0),
            vstretch(),
        ], spacing=0),
    ], spacing=0, margins=ZERO))


def inner_pages():
    return page("page_12", layout=vbox("verticalLayout_12", [
        vbox("verticalLayout_40", [
            header(),
            stack("stackedWidget_4", 2, [detail_page(), topup_page(), game_library_page(), period_card_page(),
                                         game_detail_page(), loading_page(), month_card_page()]),
        ], spacing=0),
    ], spacing=0, margins=ZERO))


# ---------------------------------------------------------------- the form

def main():
    central = container("centralWidget", merge(fixed(1280, 830), {"styleSheet": "background-color:transparent"}),
                        layout=hbox("horizontalLayout_144", [
                            stack("stackedWidget_3", 0, [home_page(), inner_pages()]),
                        ], spacing=0, margins=ZERO))
    root = Widget("QMainWindow", "BrevantaClass",
                  merge({"geometry": rect(0, 0, 1280, 830)}, fixed(1280, 830),
                        {"styleSheet": "", "windowTitle": "Brevanta"}),
                  children=[central])
    write_form(OUT, root, custom=[
        ("BannaControl", "QWidget", "framework/BannaControl.h"),
        ("CycleRadioButton", "QRadioButton", "framework/CycleRadioButton.h"),
        ("Handbtn", "QPushButton", "framework/Handbtn.h"),
        ("ScrollText", "QWidget", "framework/ScrollText.h"),
        ("VIPRadioButton", "QRadioButton", "framework/VIPRadioButton.h"),
        ("moneyRadioButton", "QRadioButton", "framework/moneyRadioButton.h"),
        ("VIPpar", "QProgressBar", "framework/VIPpar.h"),
        ("checkbtn", "QPushButton", "framework/checkbtn.h"),
        ("WebViewSlot", "QWidget", "framework/WebViewSlot.h"),
    ])


if __name__ == "__main__":
    main()
