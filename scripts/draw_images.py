#!/usr/bin/env python3
"""Draws the window's pictures as XPM files in ui/images/:

  skyline.xpm  32 x 32, 16 colours: a city skyline at night (window and
               application icon)
  ok.xpm       36 x 18: the OK button's green check mark, then the same in
               grey for the disabled button
  close.xpm    36 x 18: the Close button's open door, then the same in grey
  icons/kesit-<size>.png
               the skyline again for the desktop's icon theme, redrawn at
               16, 22, 24, 32, 48, 64, 128 and 256 pixels

usage: draw_images.py [output folder]
"""
import os
import struct
import sys
import zlib

TRANSPARENT = None


class Canvas:
    def __init__(self, width, height, fill=TRANSPARENT):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def polygon(self, points, colour):
        """Fills the pixels whose centres lie inside the polygon."""
        for y in range(self.height):
            for x in range(self.width):
                if _inside(x + 0.5, y + 0.5, points):
                    self.set(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 4) or 1
        r = width / 2.0
        for i in range(steps + 1):
            cx = x0 + (x1 - x0) * i / steps
            cy = y0 + (y1 - y0) * i / steps
            for y in range(int(cy - r) - 1, int(cy + r) + 2):
                for x in range(int(cx - r) - 1, int(cx + r) + 2):
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                        self.set(x, y, colour)

    def paste(self, other, left):
        for y in range(other.height):
            for x in range(other.width):
                if other.pixels[y][x] is not TRANSPARENT:
                    self.set(left + x, y, other.pixels[y][x])

    def mapped(self, mapping):
        c = Canvas(self.width, self.height)
        c.pixels = [[mapping.get(p, p) if p is not TRANSPARENT else p for p in row]
                    for row in self.pixels]
        return c

    def xpm(self, name):
        colours = []
        for row in self.pixels:
            for p in row:
                if p not in colours:
                    colours.append(p)
        codes = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        code = {}
        lines = []
        for i, colour in enumerate(colours):
            code[colour] = " " if colour is TRANSPARENT else codes[i]
            value = "None" if colour is TRANSPARENT else "#%02X%02X%02X" % colour
            lines.append('"%s c %s"' % (code[colour], value))
        rows = ['"%s"' % "".join(code[p] for p in row) for row in self.pixels]
        header = '"%d %d %d 1"' % (self.width, self.height, len(colours))
        return ("/* XPM */\nstatic const char *%s[] = {\n/* columns rows colours chars */\n"
                % name + ",\n".join([header] + lines + rows) + "\n};\n")


    def png(self):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        raw = b""
        for row in self.pixels:
            raw += b"\0" + b"".join(bytes((0, 0, 0, 0)) if p is TRANSPARENT else bytes(p + (255,))
                                    for p in row)
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def _inside(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def skyline(size=32):
    """The skyline on a size x size grid. The scene is laid out on 32 cells;
    at another size every edge is put on the nearest pixel of that grid
    (and nothing shrinks below one pixel), so that the icon is redrawn
    crisp at each size instead of being blurred by scaling."""
    night = (0, 0, 64)
    dusk = (0, 0, 128)
    star = (255, 255, 255)
    moon = (255, 255, 160)
    tower = (32, 32, 48)
    block = (64, 64, 80)
    near = (0, 0, 0)
    lit = (255, 224, 64)
    dim = (192, 128, 0)
    scale = size / 32.0
    c = Canvas(size, size, night)

    def edge(cell):
        return int(round(cell * scale))

    def cells(x0, y0, x1, y1, colour):
        # Cells x0..x1, y0..y1 of the 32 grid, at least one pixel each way.
        left, top = edge(x0), edge(y0)
        right, bottom = max(edge(x1 + 1), left + 1), max(edge(y1 + 1), top + 1)
        c.rect(left, top, right - 1, bottom - 1, colour)

    cells(0, 16, 31, 31, dusk)  # the sky lightens towards the horizon
    for x, y in [(3, 2), (9, 5), (14, 1), (20, 4), (1, 9), (12, 9), (27, 12), (6, 13)]:
        cells(x, y, x, y, star)
    # The moon, a crescent, tested at each pixel's centre in 32-grid units.
    for py in range(size):
        for px in range(size):
            x, y = (px + 0.5) / scale - 0.5, (py + 0.5) / scale - 0.5
            if 2 <= y <= 8 and 22 <= x <= 29 and (x - 25.5) ** 2 + (y - 5) ** 2 <= 10 \
                    and (x - 27.5) ** 2 + (y - 4) ** 2 > 8:
                c.set(px, py, moon)
    # Back row of buildings, then the front row.
    cells(1, 14, 6, 31, block)
    cells(11, 8, 17, 31, tower)
    cells(13, 4, 15, 7, tower)
    cells(14, 2, 14, 3, tower)
    cells(21, 12, 28, 31, block)
    cells(0, 21, 4, 31, near)
    cells(6, 18, 11, 31, near)
    cells(17, 22, 22, 31, near)
    cells(26, 19, 31, 31, near)
    windows = [(2, 16), (4, 18), (12, 10), (15, 10), (12, 13), (15, 16), (13, 19), (16, 22),
               (22, 14), (25, 14), (27, 17), (22, 17), (1, 23), (3, 26), (7, 20), (9, 23),
               (7, 26), (18, 24), (20, 27), (27, 21), (29, 24), (28, 28), (10, 29)]
    for i, (x, y) in enumerate(windows):
        cells(x, y, x, y + 1, lit if i % 3 else dim)
    return c


# The sizes a desktop's icon theme asks for (hicolor).
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def greyed(canvas):
    """The disabled picture: every colour as a grey of its brightness,
    lifted towards the button face."""
    mapping = {}
    for row in canvas.pixels:
        for p in row:
            if p is not TRANSPARENT and p not in mapping:
                level = int(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2])
                level = 96 + level * 96 // 255
                mapping[p] = (level, level, level)
    return canvas.mapped(mapping)


def check_mark():
    c = Canvas(18, 18)
    dark, green, light = (0, 96, 0), (0, 176, 0), (96, 224, 96)
    stroke = [(2.5, 9.5), (6.5, 13.5), (15.5, 3.5)]
    c.line(*stroke[0], *stroke[1], dark, 4.2)
    c.line(*stroke[1], *stroke[2], dark, 4.2)
    c.line(*stroke[0], *stroke[1], green, 2.6)
    c.line(*stroke[1], *stroke[2], green, 2.6)
    c.line(3.5, 9.2, 6.5, 12.2, light, 1)
    return c


def open_door():
    c = Canvas(18, 18)
    frame, opening, leaf, edge, knob = (96, 48, 0), (0, 0, 0), (192, 112, 32), (112, 56, 0), (255, 224, 0)
    c.rect(6, 1, 15, 16, frame)  # door frame
    c.rect(7, 2, 14, 16, opening)  # the dark room beyond
    c.rect(7, 15, 14, 16, (64, 64, 64))  # floor
    # The leaf, swung open towards us on its hinge at the frame's left edge.
    c.polygon([(7, 2), (2, 0), (2, 18), (7, 17)], leaf)
    c.line(2, 0, 2, 17.5, edge, 1)
    c.line(2.5, 0.2, 7, 2, edge, 1)
    c.set(3, 9, knob)
    c.set(3, 10, knob)
    return c


def strip(picture):
    s = Canvas(36, 18)
    s.paste(picture, 0)
    s.paste(greyed(picture), 18)
    return s


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "ui", "images")
    images = {"skyline": skyline(), "ok": strip(check_mark()), "close": strip(open_door())}
    for name, canvas in images.items():
        with open(os.path.join(out, name + ".xpm"), "w") as f:
            f.write(canvas.xpm(name))
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)
    for size in ICON_SIZES:
        icon = skyline(size)
        colours = {p for row in icon.pixels for p in row}
        assert len(colours) <= 16, "the icon must keep to 16 colours"
        with open(os.path.join(icons, "kesit-%d.png" % size), "wb") as f:
            f.write(icon.png())


if __name__ == "__main__":
    main()
