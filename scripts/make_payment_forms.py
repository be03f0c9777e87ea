#!/usr/bin/env python3
"""Writes the forms of the two QR pay dialogs and the cloud-coin receipt list
into forms/. The pay dialogs are twins that differ in names and a few
details (the table below); the receipt list is a grid of 22 cells. The .ui
files are committed; run this again after changing a form here."""

import os
from xml.sax.saxutils import escape

FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "forms")
FONT = "font-family:'微软雅黑';"


def rect(x, y, w, h):
    return (f'<property name="geometry"><rect><x>{x}</x><y>{y}</y>'
            f'<width>{w}</width><height>{h}</height></rect></property>')


def size(prop, w, h):
    return f'<property name="{prop}"><size><width>{w}</width><height>{h}</height></size></property>'


def fixed(w, h):
    return size("minimumSize", w, h) + size("maximumSize", w, h)


def string(prop, text):
    return f'<property name="{prop}"><string>{escape(text)}</string></property>'


def style(sheet):
    return string("styleSheet", sheet)


def text(t):
    return string("text", t)


def boolean(prop, value):
    return f'<property name="{prop}"><bool>{"true" if value else "false"}</bool></property>'


def cursor_hand():
    return '<property name="cursor"><cursorShape>PointingHandCursor</cursorShape></property>'


def align(flags):
    return f'<property name="alignment"><set>{flags}</set></property>'


def spacer(name, horizontal, w, h, expanding):
    orient = "Qt::Horizontal" if horizontal else "Qt::Vertical"
    kind = "QSizePolicy::Expanding" if expanding else "QSizePolicy::Fixed"
    return (f'<item><spacer name="{name}"><property name="orientation"><enum>{orient}</enum></property>'
            f'<property name="sizeType"><enum>{kind}</enum></property>'
            f'<property name="sizeHint" stdset="0"><size><width>{w}</width><height>{h}</height></size>'
            f'</property></spacer></item>')


def layout(kind, name, items, spacing=None, margins=None, stretch=None):
    attrs = f' name="{name}"'
    if stretch:
        attrs += f' stretch="{stretch}"'
    props = ""
    if spacing is not None:
        props += f'<property name="spacing"><number>{spacing}</number></property>'
    if margins is not None:
        for side in ("left", "top", "right", "bottom"):
            props += f'<property name="{side}Margin"><number>{margins}</number></property>'
    return f'<layout class="{kind}"{attrs}>{props}{"".join(items)}</layout>'


def widget(kind, name, props="", children=""):
    return f'<widget class="{kind}" name="{name}">{props}{children}</widget>'


def item(content):
    return f"<item>{content}</item>"


def form(cls, w, h, sheet, body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0">'
            f'<class>{cls}</class>'
            + widget("QDialog", cls,
                     rect(0, 0, w, h) + fixed(w, h) + string("windowTitle", "Dialog") + style(sheet),
                     body)
            + "<resources/><connections/></ui>\n")


def write(name, xml):
    # One element per line keeps diffs of a regenerated form readable.
    pretty = xml.replace("><", ">\n<")
    with open(os.path.join(FORMS, name), "w", encoding="utf-8") as f:
        f.write(pretty)


# ---- QR pay dialogs ----

PAY = {
    "TaobaoDialog": dict(
        spacing=0, title="mian_label_2", title_text="支付宝扫码支付", close="btnMenu_Close_2",
        strip="widget_9", amount_row="layoutWidget_3", amount_row_y=81, pay_label="label_10",
        currency="label_7", amount="label_8", label_px=16, panel="widget_3", panel_radius=None,
        box="widget_4", qr="label_3", hint="label", hint_geom=(20, 165, 131, 20),
        hint_text="用支付宝扫描二维码", logo="label_5", logo_size=(26, 22),
        logo_image=":/ui/Recharge_tczfb.png", caption="label_9", caption_text="支付宝支付",
        done="label_4", done_text="若支付宝支付已完成，", click="btnMenu_Close3", click_hand=True,
        gap=18, leading_spacer=True),
    "WeixinDialog": dict(
        spacing=6, title="mian_label", title_text="微信扫码支付", close="btnMenu_Close",
        strip="widget_8", amount_row="layoutWidget_2", amount_row_y=80, pay_label="label_9",
        currency="label_6", amount="label_5", label_px=18, panel="widget_2", panel_radius=3,
        box="widget_3", qr="label", hint="label1", hint_geom=(25, 165, 111, 20),
        hint_text="用微信扫描二维码", logo="label_4", logo_size=(24, 20),
        logo_image=":/ui/Recharge_tcwx.png", caption="label_7", caption_text="微信支付",
        done="label_2", done_text="若微信支付已完成，", click="btnMenu_Close2", click_hand=False,
        gap=20, leading_spacer=False),
}


def pay_form(cls, d):
    title = widget("QWidget", d["strip"], rect(30, 40, 420, 30) + size("minimumSize", 301, 30),
                   layout("QHBoxLayout", "horizontalLayout", [
                       spacer("horizontalSpacer", True, 20, 20, False),
                       item(widget("QLabel", d["title"],
                                   style(f"{FONT}font-size:22px;font-weight:900;color:#FFFFFF;")
                                   + text(d["title_text"]) + align("Qt::AlignCenter"))),
                       spacer("horizontalSpacer_2", True, 20, 20, False),
                   ], spacing=0, margins=0))
    close = widget("QPushButton", d["close"],
                   rect(435, 13, 20, 15) + fixed(20, 15) + cursor_hand()
                   + style("border-image: url(:/ui/icon_home_close.png);") + text(""))
    px = d["label_px"]
    amount_row = widget("QWidget", d["amount_row"], rect(0, d["amount_row_y"], 465, 72),
                        layout("QHBoxLayout", "horizontalLayout_2", [
                            spacer("horizontalSpacer_3", True, 40, 20, True),
                            item(widget("QLabel", d["pay_label"],
                                        style(f"{FONT}font-size:{px}px;color:#F7F3EA;") + text("支付")
                                        + align("Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter"))),
                            spacer("horizontalSpacer_4", True, 20, 20, False),
                            item(widget("QLabel", d["currency"],
                                        size("minimumSize", 10, 0) + size("maximumSize", 10, 16777215)
                                        + style(f"{FONT}font-size:{px}px;font-weight:900;color:#FFA800;")
                                        + text("¥ "))),
                            item(widget("QLabel", d["amount"],
                                        style(f"{FONT}font-size:30px;font-weight:900;color:#FFA800;")
                                        + text("30"))),
                            spacer("horizontalSpacer_5", True, 5, 20, False),
                            spacer("horizontalSpacer_6", True, 40, 20, True),
                        ], spacing=1, margins=0))
    box = widget("QWidget", d["box"], fixed(165, 190) + style(f"#{d['box']}{{background-color:#FFFFFF;}}"),
                 widget("QLabel", d["qr"], rect(15, 15, 136, 136) + size("minimumSize", 136, 136) + text(""))
                 + widget("QLabel", d["hint"], rect(*d["hint_geom"])
                          + style(f"{FONT}font-size:14px;color:rgb(170, 170, 170);") + text(d["hint_text"])))
    logo_w, logo_h = d["logo_size"]
    done_items = []
    stretch = "8,0,4"
    if d["leading_spacer"]:
        done_items.append(spacer("horizontalSpacer_11", True, 40, 20, True))
        stretch = "0,8,0,4"
    done_items += [
        item(widget("QLabel", d["done"],
                    style(f"{FONT}font-size:18px;font-weight:900;color:#8A94A9;")
                    + '<property name="textFormat"><enum>Qt::RichText</enum></property>'
                    + text('<html><head/><body><p align="right"><span style=" font-weight:600;">'
                           + d["done_text"] + '</span></p></body></html>')
                    + align("Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter"))),
        item(widget("QPushButton", d["click"],
                    size("minimumSize", 50, 0) + size("maximumSize", 60, 16777215)
                    + (cursor_hand() if d["click_hand"] else "")
                    + style(f"{FONT}font-size:18px;font-weight:900;color:#FFA800;border:none;")
                    + text("请点击") + boolean("flat", True))),
        spacer("horizontalSpacer_12", True, 35, 20, True),
    ]
    radius = f"border-radius:{d['panel_radius']}px;" if d["panel_radius"] else ""
    panel = widget("QWidget", d["panel"],
                   rect(0, 152, 465, 354) + fixed(465, 354)
                   + style(f"#{d['panel']}{{background-color:#202530;{radius}}}"),
                   layout("QVBoxLayout", "verticalLayout_2", [
                       spacer("verticalSpacer", False, 20, 20, False),
                       item(layout("QHBoxLayout", "horizontalLayout_3", [
                           spacer("horizontalSpacer_7", True, 40, 20, True),
                           item(box),
                           spacer("horizontalSpacer_8", True, 40, 20, True),
                       ])),
                       spacer("verticalSpacer_2", False, 20, 5, False),
                       item(layout("QHBoxLayout", "horizontalLayout_4", [
                           spacer("horizontalSpacer_9", True, 40, 20, True),
                           item(widget("QLabel", d["logo"],
                                       fixed(logo_w, logo_h)
                                       + style(f"border-image: url({d['logo_image']});") + text(""))),
                           item(widget("QLabel", d["caption"],
                                       style(f"{FONT}font-size:14px;color:rgb(138, 148, 169);")
                                       + text(d["caption_text"]))),
                           spacer("horizontalSpacer_10", True, 40, 20, True),
                       ], spacing=12)),
                       spacer("verticalSpacer_3", False, 20, d["gap"], False),
                       item(layout("QHBoxLayout", "horizontalLayout_5", done_items, stretch=stretch)),
                       spacer("verticalSpacer_4", False, 20, 30, False),
                   ], spacing=0))
    top = widget("QWidget", "widget",
                 style("#widget{background-color:#202530;border-radius:3px;}"),
                 title + close + amount_row + panel)
    body = layout("QVBoxLayout", "verticalLayout", [item(top)], spacing=d["spacing"], margins=0)
    return form(cls, 465, 506, f"#{cls}{{background-color: rgba(46, 44, 39, 0.9);}}", body)


# ---- cloud-coin receipt list ----

CELL = "font-size:12px;border:1px solid #596581;background-color:#505A73;"
HEAD = (f"{FONT}font-size:16px;font-weight:900;color:#F7F3EA;background-color:rgb(60, 70, 93);"
        "border:1px solid #596581;")
PAGER = f"{FONT}font-size:14px;color:rgb(220, 217, 209);border:1px solid #596581;"
ARROW = "border:1px solid #596581;"
PAGE_BUTTON = (f"QRadioButton{{{FONT}font-size:12px;border:1px solid #596581;color:#f7f3ea;"
               "background-color:#202530;outline:none;}"
               "QRadioButton:checked{color:#554f44;background-color:#FFA800;}"
               "QRadioButton::indicator{width:0px;height:0px;border:none;image:none;}")


def receipt_form():
    title = widget("QWidget", "widget_22", rect(60, 20, 328, 30) + size("minimumSize", 301, 30),
                   layout("QHBoxLayout", "horizontalLayout_49", [
                       spacer("horizontalSpacer", True, 40, 20, True),
                       item(widget("QLabel", "label_67",
                                   fixed(72, 13) + style("border-image: url(:/ui/Shi-you.png);") + text(""))),
                       spacer("horizontalSpacer_2", True, 20, 20, False),
                       item(widget("QLabel", "label_68",
                                   style(f"{FONT}font-size:18px;color:#F7F3EA;") + text("云币领取记录")
                                   + align("Qt::AlignCenter"))),
                       spacer("horizontalSpacer_3", True, 20, 20, False),
                       item(widget("QLabel", "label_69",
                                   fixed(72, 13) + style("border-image: url(:/ui/Shi-zuo.png);") + text(""))),
                       spacer("horizontalSpacer_4", True, 40, 20, True),
                   ], spacing=0, margins=0))
    heads = (widget("QLabel", "label", rect(10, 70, 251, 40) + fixed(251, 40) + style(HEAD)
                    + text("领取/到账时间") + align("Qt::AlignCenter"))
             + widget("QLabel", "label_2", rect(260, 70, 178, 40) + fixed(178, 40) + style(HEAD)
                      + text("到账云币") + align("Qt::AlignCenter")))
    rows = ""
    for n in range(1, 12):
        y = 110 + 30 * (n - 1)
        rows += widget("QLabel", f"Time_{n}", rect(10, y, 251, 31) + fixed(251, 31)
                       + style(f"{FONT}{CELL}color:#8E96AA;") + text("/") + align("Qt::AlignCenter"))
        rows += widget("QLabel", f"Yun_{n}", rect(260, y, 178, 31) + fixed(178, 31)
                       + style(f"{FONT}{CELL}color:#FFA800;") + text("/") + align("Qt::AlignCenter"))

    def flat_button(name, w, sheet, caption="", default=False):
        return item(widget("QPushButton", name, fixed(w, 24) + style(sheet) + text(caption)
                           + (boolean("default", True) if default else "") + boolean("flat", True)))

    def arrow(name, icon):
        return item(widget("QPushButton", name, fixed(24, 24) + style(ARROW) + text("")
                           + f'<property name="icon"><iconset><normaloff>{icon}</normaloff>{icon}</iconset></property>'
                           + size("iconSize", 5, 10) + boolean("flat", True)))

    pages = [item(widget("QRadioButton", f"Anniu{k}", fixed(24, 24) + style(PAGE_BUTTON) + text(str(k))
                         + boolean("checked", k == 1))) for k in range(1, 6)]
    strip = widget("QWidget", "widget_4",
                   rect(90, 455, 271, 26) + size("minimumSize", 0, 26) + size("maximumSize", 340, 26)
                   + style("#widget_4{background-color:#202530;}"),
                   layout("QHBoxLayout", "horizontalLayout_3", [
                       flat_button("shoubtn", 40, PAGER, "首页", default=True),
                       arrow("ANniu_zuo", ":/ui/arrow_r.png"),
                       item(layout("QHBoxLayout", "horizontalLayout_4", pages, spacing=3)),
                       arrow("ANniu_you", ":/ui/arrow_l.png"),
                       flat_button("weibtn", 40, PAGER, "尾页"),
                   ], spacing=2, margins=0))
    close = widget("QPushButton", "pushButton",
                   rect(420, 10, 16, 13) + fixed(16, 13) + style("border-image: url(:/ui/icon_home_close.png);")
                   + text(""))
    top = widget("QWidget", "widget", rect(0, 0, 450, 500) + fixed(450, 500)
                 + style("#widget{background-color:rgb(32, 37, 48);border-radius:5px;}"),
                 title + heads + rows + strip + close)
    return form("ForgetWordDialog", 450, 500, "", top)


if __name__ == "__main__":
    for cls, d in PAY.items():
        write(f"{cls}.ui", pay_form(cls, d))
    write("ForgetWordDialog.ui", receipt_form())
