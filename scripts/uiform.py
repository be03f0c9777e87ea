"""A small builder for Qt Designer forms: the trees are written as Python
data and saved as .ui XML, so that long forms with repeated cells stay short
and regular. Used by the make_*_forms.py scripts; their output is committed."""

from xml.sax.saxutils import escape

MAX = 16777215


def size(w, h):
    return ("size", w, h)


def rect(x, y, w, h):
    return ("rect", x, y, w, h)


def enum(v):
    return ("enum", v)


def flags(v):
    return ("set", v)


def font(family="微软雅黑", pointsize=None, weight=None, bold=None, italic=None):
    return ("font", family, pointsize, weight, bold, italic)


def sizepolicy(horizontal, vertical):
    return ("sizepolicy", horizontal, vertical)


def fixed(w, h):
    return {"minimumSize": size(w, h), "maximumSize": size(w, h)}


class Widget:
    def __init__(self, cls, name, props=None, layout=None, children=(), zorder=(), attrs=None):
        self.cls, self.name = cls, name
        self.props = props or {}
        self.layout = layout
        self.children = list(children)
        self.zorder = list(zorder)
        self.attrs = attrs or {}


class Layout:
    def __init__(self, cls, name, items=(), spacing=None, margins=None, stretch=None, props=None):
        self.cls, self.name = cls, name
        self.items = list(items)
        self.spacing = spacing
        self.margins = margins  # (l, t, r, b); None keeps the style's default
        self.stretch = stretch
        self.props = dict(props or {})  # further properties, written first


class Cell:
    """An item of a grid or form layout at a row and column."""

    def __init__(self, row, column, item):
        self.row, self.column, self.item = row, column, item


class Spacer:
    count = {}

    def __init__(self, w, h, hpolicy, vpolicy):
        self.w, self.h = w, h
        self.horizontal = vpolicy == "Minimum" and hpolicy != "Minimum"
        self.sizeType = hpolicy if self.horizontal else vpolicy
        key = "horizontalSpacer" if self.horizontal else "verticalSpacer"
        n = Spacer.count.get(key, 0)
        Spacer.count[key] = n + 1
        self.name = key if n == 0 else "%s_%d" % (key, n + 1)


def hbox(name, items, **kw):
    return Layout("QHBoxLayout", name, items, **kw)


def vbox(name, items, **kw):
    return Layout("QVBoxLayout", name, items, **kw)


def value_xml(v, ind):
    p = " " * ind
    if isinstance(v, bool):
        return "%s<bool>%s</bool>\n" % (p, "true" if v else "false")
    if isinstance(v, int):
        return "%s<number>%d</number>\n" % (p, v)
    if isinstance(v, float):
        return "%s<double>%r</double>\n" % (p, v)
    if isinstance(v, str):
        return "%s<string>%s</string>\n" % (p, escape(v)) if v else "%s<string/>\n" % p
    kind = v[0]
    if kind == "size":
        return "%s<size>\n%s <width>%d</width>\n%s <height>%d</height>\n%s</size>\n" % (p, p, v[1], p, v[2], p)
    if kind == "rect":
        return ("%s<rect>\n%s <x>%d</x>\n%s <y>%d</y>\n%s <width>%d</width>\n%s <height>%d</height>\n%s</rect>\n"
                % (p, p, v[1], p, v[2], p, v[3], p, v[4], p))
    if kind == "enum":
        return "%s<enum>%s</enum>\n" % (p, v[1])
    if kind == "set":
        return "%s<set>%s</set>\n" % (p, v[1])
    if kind == "font":
        _, family, pointsize, weight, bold, italic = v
        out = "%s<font>\n" % p
        if family is not None:  # None: the widget's own family stays
            out += "%s <family>%s</family>\n" % (p, escape(family))
        if pointsize is not None:
            out += "%s <pointsize>%d</pointsize>\n" % (p, pointsize)
        if weight is not None:
            out += "%s <weight>%d</weight>\n" % (p, weight)
        if italic is not None:
            out += "%s <italic>%s</italic>\n" % (p, "true" if italic else "false")
        if bold is not None:
            out += "%s <bold>%s</bold>\n" % (p, "true" if bold else "false")
        return out + "%s</font>\n" % p
    if kind == "sizepolicy":
        return ('%s<sizepolicy hsizetype="%s" vsizetype="%s">\n%s <horstretch>0</horstretch>\n'
                "%s <verstretch>0</verstretch>\n%s</sizepolicy>\n" % (p, v[1], v[2], p, p, p))
    raise ValueError(v)


def props_xml(props, ind):
    p = " " * ind
    out = ""
    for k, v in props.items():
        extra = ' stdset="0"' if k == "sizeHint" else ""
        body = value_xml(v, ind + 1)
        if k == "styleSheet":  # set once in setupUi, never translated
            body = body.replace("<string>", '<string notr="true">').replace("<string/>", '<string notr="true"/>')
        out += '%s<property name="%s"%s>\n' % (p, k, extra) + body + "%s</property>\n" % p
    return out


def layout_xml(lay, ind):
    p = " " * ind
    stretch = ' stretch="%s"' % lay.stretch if lay.stretch else ""
    out = '%s<layout class="%s" name="%s"%s>\n' % (p, lay.cls, lay.name, stretch)
    props = dict(lay.props)
    if lay.spacing is not None:
        props["spacing"] = lay.spacing
    if lay.margins is not None:
        for side, m in zip(("leftMargin", "topMargin", "rightMargin", "bottomMargin"), lay.margins):
            props[side] = -1 if m is None else m  # -1: the style's default
    out += props_xml(props, ind + 1)
    for item in lay.items:
        if isinstance(item, Cell):
            out += '%s <item row="%d" column="%d">\n' % (p, item.row, item.column)
            out += item_xml(item.item, ind + 2)
        else:
            out += "%s <item>\n" % p
            out += item_xml(item, ind + 2)
        out += "%s </item>\n" % p
    return out + "%s</layout>\n" % p


def spacer_xml(s, ind):
    p = " " * ind
    out = '%s<spacer name="%s">\n' % (p, s.name)
    out += props_xml({"orientation": enum("Qt::Horizontal" if s.horizontal else "Qt::Vertical"),
                      "sizeType": enum("QSizePolicy::" + s.sizeType),
                      "sizeHint": size(s.w, s.h)}, ind + 1)
    return out + "%s</spacer>\n" % p


def widget_xml(w, ind):
    p = " " * ind
    attrs = "".join(' %s="%s"' % kv for kv in w.attrs.items())
    out = '%s<widget class="%s" name="%s"%s>\n' % (p, w.cls, w.name, attrs)
    out += props_xml(w.props, ind + 1)
    if w.layout is not None:
        out += layout_xml(w.layout, ind + 1)
    for c in w.children:
        out += item_xml(c, ind + 1)
    for z in w.zorder:
        out += "%s <zorder>%s</zorder>\n" % (p, z)
    return out + "%s</widget>\n" % p


def item_xml(item, ind):
    if isinstance(item, Widget):
        return widget_xml(item, ind)
    if isinstance(item, Layout):
        return layout_xml(item, ind)
    return spacer_xml(item, ind)


def write_form(path, root, custom=()):
    """custom: (class, extends, header) of promoted widgets."""
    Spacer.count = {}
    out = '<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0">\n'
    out += " <class>%s</class>\n" % root.name
    out += widget_xml(root, 1)
    if custom:
        out += " <customwidgets>\n"
        for cls, extends, header in custom:
            out += ("  <customwidget>\n   <class>%s</class>\n   <extends>%s</extends>\n"
                    "   <header>%s</header>\n  </customwidget>\n" % (cls, extends, header))
        out += " </customwidgets>\n"
    out += " <resources/>\n <connections/>\n</ui>\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(out)
