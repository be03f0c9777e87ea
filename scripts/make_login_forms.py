#!/usr/bin/env python3
"""Writes forms/LoginPhoneDialog.ui (the phone log-in window: log-in,
phone-binding and success pages) and forms/ForgetpwdDialog.ui (the account
information panel). The two input pages share their rows, built once here.
The output is committed; run this again after changing a form here."""

import os

import uiform
from uiform import MAX, Cell, Layout, Spacer, Widget, fixed, flags, font, hbox, rect, size, vbox, write_form

FORMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "forms")

_value_xml = uiform.value_xml


def value_xml(v, ind):
    p = " " * ind
    if isinstance(v, tuple) and v[0] == "font" and not v[1]:
        # A font that sets only its size keeps the family it inherits.
        return "%s<font>\n%s <pointsize>%d</pointsize>\n%s</font>\n" % (p, p, v[2], p)
    if isinstance(v, tuple) and v[0] == "sizepolicy":
        return ('%s<sizepolicy hsizetype="%s" vsizetype="%s">\n%s <horstretch>0</horstretch>\n'
                '%s <verstretch>0</verstretch>\n%s</sizepolicy>\n' % (p, v[1], v[2], p, p, p))
    if isinstance(v, tuple) and v[0] == "cursor":
        return "%s<cursorShape>%s</cursorShape>\n" % (p, v[1])
    return _value_xml(v, ind)


uiform.value_xml = value_xml

H_EXP = lambda: Spacer(40, 20, "Expanding", "Minimum")
V_EXP = lambda h=40: Spacer(20, h, "Minimum", "Expanding")


def h_fixed(n, h=20):
    return Spacer(n, h, "Fixed", "Minimum")


def v_fixed(n):
    return Spacer(20, n, "Minimum", "Fixed")


def picture(path):
    return "border-image: url(%s);" % path


LINE_STYLE = "background-color: rgb(61, 58, 52);"
TITLE_STYLE = 'font: 900 22px "微软雅黑";\ncolor: rgb(255, 255, 255);'
EDIT_STYLE = 'font: 00 16px "微软雅黑";\ncolor: rgb(55, 61, 88);\nbackground:rgba(255,0,0,0);'
CODE_BUTTON_STYLE = ('border:1px solid rgba(61, 58, 52,0.7);\nfont: 00 16px "微软雅黑";\n'
                     'background-color: rgba(25, 20, 4,0.7);\ncolor: rgb(255, 207, 45);\n'
                     'border-left-width:1px;\nborder-top-width:0px;\nborder-right-width:0px;\n'
                     'border-bottom-width:0px;')
LOGIN_BUTTON_STYLE = ('QPushButton {\n font: 900 24px "微软雅黑";\n color: #ffcf2d;\n'
                      ' background-image: url(:/ui/btn_bg_login.png);\n border-radius:3px;\n}\n'
                      'QPushButton:hover {\n}\nQPushButton:pressed {\n padding-left:3px;\n padding-top:3px;\n}')
ERROR_TEXT = ('<html><head/><body><p align="center">验证码输入有误</p></body></html>')


def row_style(name, bottom=1):
    return ("#%s{\nborder:1px solid rgba(61, 58, 52,0.7);\nborder-left-width:0px;\n"
            "border-top-width:0px;\nborder-right-width:0px;\nborder-bottom-width:%dpx;\n}" % (name, bottom))


def line(name, style=LINE_STYLE):
    return Widget("QLabel", name, {**fixed(90, 1), "styleSheet": style, "text": ""})


def title_row(widget, layout, gap, lines, label, text, second_line_style=LINE_STYLE):
    title = Widget("QLabel", label, {"font": font(weight=99, bold=True), "styleSheet": TITLE_STYLE,
                                     "text": text, "alignment": flags("Qt::AlignCenter")})
    return Widget("QWidget", widget, {"minimumSize": size(301, 30), "styleSheet": ""},
                  hbox(layout, [h_fixed(gap), line(lines[0]), title, line(lines[1], second_line_style),
                                h_fixed(gap)], spacing=0, margins=(0, 0, 0, 0)))


def edit(name, geometry):
    return Widget("QLineEdit", name, {"geometry": geometry, "minimumSize": size(0, 50),
                                      "maximumSize": size(300, MAX), "font": font(bold=False),
                                      "cursor": ("cursor", "IBeamCursor"), "styleSheet": EDIT_STYLE,
                                      "text": ""})


def icon(name, geometry, w, h, path):
    return Widget("QLabel", name, {"geometry": geometry, **fixed(w, h), "styleSheet": picture(path),
                                   "text": ""})


def input_panel(panel, rows, names):
    """rows: the three row widgets; names: per-row (icon, edit, extra) names and geometries."""
    (phone_row, code_row, sms_row) = rows
    n = names
    children = [
        Widget("QWidget", phone_row, {"geometry": rect(0, 0, 350, 50), **fixed(350, 50),
                                      "styleSheet": row_style(phone_row)},
               children=[icon(n["phone_icon"], n["phone_icon_rect"], 15, 22, ":/ui/icon_login_phone.png"),
                         edit(n["phone"], rect(55, 0, 291, 50))]),
        Widget("QWidget", code_row, {"geometry": rect(0, 50, 350, 50), "minimumSize": size(350, 50),
                                     "maximumSize": size(320, 50), "styleSheet": row_style(code_row)},
               children=[icon(n["code_icon"], n["code_icon_rect"], 26, 22, ":/ui/icon_login_securitycode.png"),
                         edit(n["code"], rect(55, 0, 181, 50)),
                         Widget("QLabel", n["picture"], {"geometry": rect(250, 5, 90, 40), **fixed(90, 40),
                                                         "styleSheet": "border-radius:3px;",
                                                         "text": "Verification "})]),
        Widget("QWidget", sms_row, {"geometry": rect(0, 100, 350, 50), "minimumSize": size(350, 50),
                                    "maximumSize": size(320, 50), "styleSheet": row_style(sms_row, 0)},
               children=[icon(n["sms_icon"], n["sms_icon_rect"], 19, 22, ":/ui/icon_4xxx.png"),
                         edit(n["sms"], rect(55, 0, 181, 50)),
                         Widget("QPushButton", n["button"], {"geometry": n["button_rect"],
                                                             **fixed(*n["button_size"]),
                                                             "font": font(bold=False),
                                                             "styleSheet": CODE_BUTTON_STYLE,
                                                             "text": "发送验证码"})]),
    ]
    style = ("#%s{\n border:1px solid rgba(61, 58, 52,0.7);\n background-color: rgba(25, 20, 4,0.7);\n}"
             % panel)
    return Widget("QWidget", panel, {"minimumSize": size(350, 150), "styleSheet": style}, children=children)


def big_button(name, text):
    return Widget("QPushButton", name, {
        **fixed(350, 50),
        "sizePolicy": ("sizepolicy", "Expanding", "Expanding"),
        "font": font(weight=99, bold=True), "styleSheet": LOGIN_BUTTON_STYLE, "text": text,
        "iconSize": size(20, 20), "flat": True})


def error_label(name, style):
    return Widget("QLabel", name, {"minimumSize": size(200, 30), "maximumSize": size(MAX, 30),
                                   "styleSheet": style, "text": ERROR_TEXT,
                                   "alignment": flags("Qt::AlignCenter")})


def login_page():
    panel = input_panel("widget_2", ("widget_5", "widget_9", "widget_15"), dict(
        phone_icon="label_19", phone_icon_rect=rect(20, 14, 15, 22), phone="lineEdit_3",
        code_icon="label_8", code_icon_rect=rect(14, 12, 26, 22), code="lineEdit_5", picture="verification",
        sms_icon="label_23", sms_icon_rect=rect(18, 14, 19, 22), sms="lineEdit_11", button="btnCode",
        button_rect=rect(240, 0, 108, 49), button_size=(108, 49)))
    agreement_row = Widget("QWidget", "widget_4", {"minimumSize": size(0, 24), "maximumSize": size(MAX, 24),
                                                   "styleSheet": ""},
                           hbox("horizontalLayout_3", [hbox("horizontalLayout_127", [
                               h_fixed(35),
                               Widget("checkbtn", "checkbottn_4", {**fixed(24, 24), "text": "PushButton"}),
                               Widget("QPushButton", "pushButton_18", {
                                   "maximumSize": size(1000, MAX), "styleSheet": 'color: #b9b6af;font: 00 12px "微软雅黑";',
                                   "text": "我已阅读并同意", "autoDefault": False, "default": False, "flat": True}),
                               Widget("QPushButton", "agreementbtn", {
                                   "minimumSize": size(122, 0), "maximumSize": size(130, MAX),
                                   "styleSheet": 'font: 00 12px "微软雅黑";\ncolor: rgb(255, 207, 45);',
                                   "text": "《Lumora服务协议》", "autoDefault": False, "default": False,
                                   "flat": True}),
                               H_EXP()], spacing=0, stretch="0,0,0,3,0")], spacing=0, margins=(0, 0, 0, 0)))
    other_row = Widget("QWidget", "widget_10", {"minimumSize": size(301, 30)},
                       hbox("horizontalLayout_26", [
                           h_fixed(35), line("label_31"),
                           Widget("QLabel", "mian_label_2", {
                               "styleSheet": 'font: 00 16px "微软雅黑";color: rgb(247, 243, 234);',
                               "text": "其他登录方式", "alignment": flags("Qt::AlignCenter")}),
                           line("label_32"), h_fixed(35)], spacing=0, margins=(0, 0, 0, 0)))
    content = vbox("verticalLayout_3", [
        vbox("verticalLayout_2", [
            title_row("widget_11", "horizontalLayout_29", 35, ("label_37", "label_38"), "mian_label_5", "账号登录"),
            v_fixed(20),
            hbox("horizontalLayout_2", [H_EXP(), panel, vbox("verticalLayout_11", [], spacing=0), H_EXP()],
                 spacing=0)], spacing=0),
        hbox("horizontalLayout_14", [Spacer(10, 50, "Fixed", "Fixed"), H_EXP(),
                                     error_label("label_error_2", 'font: 00 16px "微软雅黑";\n'
                                                 'background-color: rgba(25, 20,4,0.8);\ncolor:#f7f3ea;'),
                                     H_EXP(), Spacer(10, 40, "Minimum", "Expanding")]),
        hbox("horizontalLayout_6", [H_EXP(), big_button("btnPhoneLogin", "登录"), H_EXP()], spacing=0),
        v_fixed(5),
        agreement_row,
        v_fixed(5),
        other_row,
        V_EXP(),
        hbox("horizontalLayout_7", [H_EXP(), hbox("horizontalLayout_4", [
            Widget("QPushButton", "pushButton_weixin", {**fixed(80, 80), "styleSheet": picture(":/ui/icon_login_qq.png"),
                                                        "text": ""}),
            Widget("QPushButton", "pushButton_qq", {"minimumSize": size(80, 80),
                                                    "styleSheet": picture(":/ui/icon_login_wechat.png"), "text": ""}),
        ]), H_EXP()]),
        V_EXP(),
    ], spacing=0)
    return Widget("QWidget", "page", {}, vbox("verticalLayout_10", [content], spacing=0, margins=(0, 0, 0, 0)))


def bind_page():
    panel = input_panel("widget_3", ("widget_13", "widget_14", "widget_16"), dict(
        phone_icon="label_22", phone_icon_rect=rect(20, 13, 15, 22), phone="lineEdit_9",
        code_icon="label_11", code_icon_rect=rect(15, 13, 26, 22), code="lineEdit_10", picture="verification_2",
        sms_icon="label_24", sms_icon_rect=rect(18, 13, 19, 22), sms="lineEdit_12", button="btnCode_5",
        button_rect=rect(239, 0, 108, 48), button_size=(108, 48)))
    return Widget("QWidget", "page_4", {}, vbox("verticalLayout_7", [
        title_row("widget_12", "horizontalLayout_30", 35, ("label_39", "label_40"), "mian_label_6", "绑定手机号"),
        v_fixed(20),
        hbox("horizontalLayout_8", [H_EXP(), panel, vbox("verticalLayout_13", [], spacing=0), H_EXP()], spacing=0),
        hbox("horizontalLayout_13", [Spacer(10, 50, "Fixed", "Fixed"), H_EXP(),
                                     error_label("label_error", 'font: 00 14px "微软雅黑";\n'
                                                 'background-color: rgba(25, 20,4,0.8);\ncolor: rgb(255, 255, 255);'),
                                     H_EXP(), Spacer(10, 40, "Minimum", "Fixed")]),
        hbox("horizontalLayout_12", [H_EXP(), big_button("btnPhoneLogin_2", "提交"), H_EXP()], spacing=0),
        V_EXP(),
        hbox("horizontalLayout_17", [H_EXP(), Widget("QLabel", "label_3", {**fixed(241, 13),
                                                                         "styleSheet": picture(":/ui/b2.png"),
                                                                         "text": ""}), H_EXP()]),
        V_EXP(60),
    ], spacing=0, margins=(0, 0, 0, 0), stretch="0,2,0,0,0,2,1,0"))


def success_page():
    grid = Layout("QGridLayout", "gridLayout_3", [
        Cell(0, 1, V_EXP()),
        Cell(1, 0, H_EXP()),
        Cell(1, 1, Widget("QLabel", "label_14", {"minimumSize": size(156, 138),
                                                 "styleSheet": picture(":/ui/login_success.png"), "text": ""})),
        Cell(1, 2, H_EXP()),
        Cell(2, 1, V_EXP()),
    ])
    return Widget("QWidget", "page_5", {}, vbox("verticalLayout_8", [
        title_row("widget_17", "horizontalLayout_31", 20, ("label_41", "label_42"), "mian_label_7", "微信登录",
                  second_line_style="background-color: rgb(46, 44, 39 );"),
        V_EXP(),
        hbox("horizontalLayout_5", [H_EXP(), Widget("QLabel", "label", {
            "font": ("font", "", 11, None, None, None), "styleSheet": "color: rgb(255, 255, 255);",
            "text": "登陆成功"}), H_EXP()]),
        V_EXP(),
        grid,
        hbox("horizontalLayout_21", [H_EXP(), Widget("QPushButton", "pushButton_10", {
            **fixed(38, 38), "font": font(pointsize=14, weight=75, bold=True),
            "styleSheet": "border-image: url(:/ui/login_countdown.png);\ncolor: rgb(255, 255, 0);",
            "text": "5"}),
            Widget("QLabel", "label_2", {"styleSheet": 'font: 00 14px "微软雅黑";color: rgb(138, 134, 126);',
                                         "text": "秒后自动关闭页面"}), H_EXP()]),
        hbox("horizontalLayout_20", [H_EXP(), Widget("QLabel", "label_4", {
            **fixed(241, 13), "styleSheet": picture(":/ui/b3.png"), "text": ""}), H_EXP()]),
    ], stretch="0,0,0,0,3,2,1"))


def login_form():
    close = Widget("QPushButton", "btnMenu_Close", {"minimumSize": size(20, 15), "maximumSize": size(15, 15),
                                                    "styleSheet": picture(":/ui/icon_home_close.png"), "text": ""})
    stack = Widget("QStackedWidget", "stackedWidget", {"styleSheet": "", "currentIndex": 0},
                   children=[login_page(), bind_page(), success_page()])
    frame = Widget("QWidget", "widget", {
        **fixed(420, 515),
        "styleSheet": ("#widget {\n border:1px solid rgba(61, 58, 52,0.9);\n border-radius:3px;\n"
                       " background-color: rgba(46, 44, 39 ,0.9);\n}")},
        vbox("verticalLayout_5", [v_fixed(15),
                                  hbox("horizontalLayout", [H_EXP(), H_EXP(), H_EXP(), H_EXP(), H_EXP(), close,
                                                            h_fixed(10)]),
                                  stack], spacing=0, margins=(0, 0, 0, 0)))
    root = Widget("QDialog", "LoginPhoneDialog", {
        "geometry": rect(0, 0, 420, 515), **fixed(420, 515), "windowTitle": "Form",
        "styleSheet": "#LoginPhoneDialog {\n background-color: rgba(46, 44, 39 ,0.9);\n}"},
        vbox("verticalLayout", [frame], spacing=0, margins=(0, 0, 0, 0)))
    write_form(os.path.join(FORMS, "LoginPhoneDialog.ui"), root,
               custom=[("checkbtn", "QPushButton", "framework/checkbtn.h")])


ACCOUNT_TEXT = 'font: 60 18px "微软雅黑";color:#f7f3ea;\n'
ACCOUNT_BUTTON = 'font: 60 18px "微软雅黑";border-image: url(:/ui/100_26.png);\n\ncolor: rgb(255, 207, 45);'
ACCOUNT_FONT = font(weight=7, bold=False, italic=False)


def account_label(name, text, style=ACCOUNT_TEXT):
    return Widget("QLabel", name, {"font": ACCOUNT_FONT, "styleSheet": style, "text": text})


def account_button(name, text):
    return Widget("QPushButton", name, {"minimumSize": size(100, 26), "font": ACCOUNT_FONT,
                                        "styleSheet": ACCOUNT_BUTTON, "text": text, "flat": True})


def value_row(layout, caption, value):
    return hbox(layout, [h_fixed(20), caption, h_fixed(10), value, H_EXP()], spacing=0)


def account_form():
    root = Widget("QDialog", "ForgetpwdDialog", {
        "geometry": rect(0, 0, 400, 240), "sizePolicy": ("sizepolicy", "Fixed", "Fixed"),
        "minimumSize": size(400, 240), "windowTitle": "Dialog",
        "styleSheet": ("#ForgetpwdDialog {\n\tborder:1px solid  rgba(61, 58, 52,0.9);\n  \tborder-radius:3px;\n"
                       "\t\tbackground-color: rgba(26, 25, 22,0.9);\n}\n")},
        vbox("verticalLayout_5", [
            Spacer(20, 19, "Minimum", "Expanding"),
            hbox("horizontalLayout_7", [
                vbox("verticalLayout_4", [value_row("horizontalLayout", account_label("label", "账号安全"),
                                                    account_label("Account_number", "123456789"))]),
                vbox("verticalLayout", [account_button("pushButton", "完善资料")]),
                h_fixed(20)], spacing=0),
            Spacer(20, 17, "Minimum", "Expanding"),
            hbox("horizontalLayout_9", [h_fixed(20), Widget("QLabel", "label_12", {
                "minimumSize": size(310, 1), "maximumSize": size(MAX, 1),
                "styleSheet": "background-color: #554f44;\n", "text": ""}), h_fixed(20)], spacing=0),
            Spacer(20, 17, "Minimum", "Expanding"),
            hbox("horizontalLayout_6", [
                vbox("verticalLayout_3", [
                    value_row("horizontalLayout_3", account_label("label_3", "累计使用"),
                              account_label("cumulative_use", "1000小时", 'font: 60 18px "微软雅黑";color:#f7f3ea;')),
                    v_fixed(10),
                    value_row("horizontalLayout_4", account_label("label_4", "累计充值"),
                              account_label("cumulative_rmb", "1000元")),
                    v_fixed(10),
                    value_row("horizontalLayout_5", account_label("label_5", "剩余积分"),
                              account_label("remaining_points", "1000000分")),
                ], spacing=5),
                vbox("verticalLayout_2", [account_button("pushButton_4", "消费记录"), v_fixed(10),
                                          account_button("pushButton_5", "充值记录"), v_fixed(10),
                                          account_button("pushButton_3", "积分说明")], spacing=5),
                h_fixed(20)], spacing=0),
            Spacer(20, 19, "Minimum", "Expanding"),
        ]))
    write_form(os.path.join(FORMS, "ForgetpwdDialog.ui"), root)


if __name__ == "__main__":
    login_form()
    account_form()
