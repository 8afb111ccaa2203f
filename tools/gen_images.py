#!/usr/bin/python3
"""Draws the forty article cards, the two card backs, the built-in pictures
and the desktop icons.

Everything is painted from Noto Color Emoji glyphs, Liberation Serif and plain
shapes; the only randomness (paper grain) comes from fixed seeds, so a rerun
gives the same bytes.
"""
import math
import os
import random
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
SERIF_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"
SERIF_BOLD_ITALIC = "/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf"
SERIF_ITALIC = "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf"

# The game's own colours.
SAGE = (153, 183, 140)
TAN = (201, 150, 103)
RED = (255, 0, 0)
BLUE = (17, 17, 227)
DARK_RED = (192, 0, 0)

PAPER = (246, 236, 211)
INK = (74, 38, 22)
FRAME = (150, 28, 24)

CARD_W, CARD_H = 375, 588  # 1875:2940 exactly

# Chosen for shape and colour contrast: no two share both a silhouette and a hue.
ARTICLES = [
    ("\U0001F34E", "Mela"),
    ("\U0001F34C", "Banana"),
    ("\U0001F347", "Uva"),
    ("\U0001F349", "Anguria"),
    ("\U0001F34B", "Limone"),
    ("\U0001F350", "Pera"),
    ("\U0001F352", "Ciliegie"),
    ("\U0001F353", "Fragola"),
    ("\U0001F34D", "Ananas"),
    ("\U0001F955", "Carota"),
    ("\U0001F346", "Melanzana"),
    ("\U0001F33D", "Pannocchia"),
    ("\U0001F966", "Broccolo"),
    ("\U0001F344", "Fungo"),
    ("\U0001F9C4", "Aglio"),
    ("\U0001F954", "Patata"),
    ("\U0001F35E", "Pane"),
    ("\U0001F9C0", "Formaggio"),
    ("\U0001F41F", "Pesce"),
    ("\U0001F990", "Gambero"),
    ("\U0001F36F", "Miele"),
    ("\U0001F377", "Vino"),
    ("\U0001FAD2", "Olive"),
    ("\u2602\ufe0f", "Ombrello"),
    ("\U0001F452", "Cappello"),
    ("\U0001F45F", "Scarpa"),
    ("\U0001F9E4", "Guanti"),
    ("\U0001F9E6", "Calzini"),
    ("\U0001F457", "Vestito"),
    ("\U0001F528", "Martello"),
    ("\U0001F511", "Chiave"),
    ("\u2702\ufe0f", "Forbici"),
    ("\U0001F9F8", "Orsacchiotto"),
    ("\U0001FA81", "Aquilone"),
    ("\u26BD", "Pallone"),
    ("\U0001F56F\ufe0f", "Candela"),
    ("\u23F0", "Sveglia"),
    ("\U0001F9F9", "Scopa"),
    ("\U0001F33B", "Girasole"),
    ("\u2696\ufe0f", "Bilancia"),
]

# Pale sage behind most articles, so white ones (garlic, candle) still stand out;
# green articles get a warm blush instead.
MEDALLION = {n: (243, 220, 200) for n in
             ("Pera", "Broccolo", "Olive", "Anguria", "Pannocchia", "Carota", "Ananas", "Limone")}

_emoji_font = None
_emoji_cache = {}


def bleed(img):
    """Give transparent pixels the colour of their opaque neighbours, so that
    resampling does not drag black from the empty background into the outline."""
    arr = np.asarray(img, dtype=np.float32)
    a = arr[..., 3:4] / 255.0
    pm = Image.fromarray((arr[..., :3] * a).clip(0, 255).astype(np.uint8))
    al = Image.fromarray((a[..., 0] * 255).astype(np.uint8))
    rgb = arr[..., :3].copy()
    for radius in (1, 2, 4, 8):
        pmb = np.asarray(pm.filter(ImageFilter.BoxBlur(radius)), dtype=np.float32)
        alb = np.asarray(al.filter(ImageFilter.BoxBlur(radius)), dtype=np.float32)[..., None] / 255.0
        fill = pmb / np.maximum(alb, 1e-3)
        need = (a < 0.999) & (alb > 0.02)
        mix = np.where(need, fill * (1 - a) + rgb * a, rgb)
        rgb = np.where(need & (arr[..., 3:4] < 255), mix, rgb)
        arr[..., 3:4] = np.where(need, np.maximum(arr[..., 3:4], 1), arr[..., 3:4])
    out = Image.fromarray(rgb.clip(0, 255).astype(np.uint8), "RGB").convert("RGBA")
    out.putalpha(img.getchannel("A"))
    return out


def emoji(glyph, height, box=False):
    """Glyph as a tight RGBA image `height` pixels tall (or fitting a square
    `height` wide and tall when `box` is set, so wide articles do not spill).

    The colour font only exists at 109 px, so bigger sizes are upscaled with a
    light unsharp mask to keep outlines crisp.
    """
    global _emoji_font
    if _emoji_font is None:
        _emoji_font = ImageFont.truetype(EMOJI_FONT, 109)
    if glyph not in _emoji_cache:
        tile = Image.new("RGBA", (180, 180), (0, 0, 0, 0))
        ImageDraw.Draw(tile).text((20, 20), glyph, font=_emoji_font, embedded_color=True)
        _emoji_cache[glyph] = bleed(tile.crop(tile.getbbox()))
    src = _emoji_cache[glyph]
    k = height / (max(src.width, src.height) if box else src.height)
    size = (max(1, round(src.width * k)), max(1, round(src.height * k)))
    if k <= 1.2:
        return src.resize(size, Image.LANCZOS)
    # Enlarging a bitmap glyph shows its pixel steps along the outline: blur the
    # alpha a little and steepen it again, which redraws the edge as a smooth curve.
    img = src.resize(size, Image.BICUBIC)
    alpha = img.getchannel("A").filter(ImageFilter.GaussianBlur(k * 0.45))
    alpha = alpha.point(lambda a: max(0, min(255, round((a - 128) * 2.4 + 128))))
    rgb = img.convert("RGB").filter(ImageFilter.UnsharpMask(radius=max(1, round(k)), percent=40, threshold=3))
    out = rgb.convert("RGBA")
    out.putalpha(alpha)
    return out


def paste_emoji(canvas, glyph, cx, cy, height, shadow=True, box=False):
    img = emoji(glyph, height, box)
    x, y = round(cx - img.width / 2), round(cy - img.height / 2)
    if shadow:
        alpha = img.split()[3].point(lambda a: a * 0.28)
        sh = Image.new("RGBA", img.size, (60, 35, 20, 0))
        sh.putalpha(alpha)
        sh = sh.filter(ImageFilter.GaussianBlur(max(2, height // 40)))
        off = max(2, height // 30)
        canvas.alpha_composite(sh, (x + off, y + off))
    canvas.alpha_composite(img, (x, y))


def paper(w, h, seed, base=PAPER, grain=5.0, vignette=0.10):
    """Cream paper: soft mottling plus a gentle darkening towards the edges."""
    rng = np.random.RandomState(seed)
    small = rng.normal(0.0, 1.0, (max(2, h // 24), max(2, w // 24)))
    mott = np.asarray(
        Image.fromarray(((small * 40) + 128).clip(0, 255).astype(np.uint8)).resize((w, h), Image.BICUBIC),
        dtype=np.float32,
    )
    mott = (mott - 128) / 40.0
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    r = np.sqrt(((xx - w / 2) / (w / 2)) ** 2 + ((yy - h / 2) / (h / 2)) ** 2) / math.sqrt(2)
    shade = 1.0 - vignette * r ** 2.2
    arr = np.empty((h, w, 3), dtype=np.float32)
    for c in range(3):
        arr[..., c] = (base[c] + grain * mott) * shade
    return Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGB").convert("RGBA")


def fit_font(path, text, max_w, start):
    size = start
    while size > 8:
        f = ImageFont.truetype(path, size)
        if f.getbbox(text)[2] - f.getbbox(text)[0] <= max_w:
            return f
        size -= 1
    return ImageFont.truetype(path, size)


def fleuron(d, cx, cy, s, col, flip_x, flip_y):
    """Corner ornament: a quarter rosette with a diamond and two curls."""
    fx = -1 if flip_x else 1
    fy = -1 if flip_y else 1
    d.ellipse([cx - s * 0.22, cy - s * 0.22, cx + s * 0.22, cy + s * 0.22], fill=col)
    pts = [(cx + fx * s * 0.35, cy + fy * s * 0.35), (cx + fx * s * 0.62, cy + fy * s * 0.22),
           (cx + fx * s * 0.9, cy + fy * s * 0.9), (cx + fx * s * 0.22, cy + fy * s * 0.62)]
    d.polygon(pts, fill=col)
    w = max(2, round(s * 0.07))
    for k in range(2):
        if k == 0:
            bx, by = cx + fx * s * 1.05, cy + fy * s * 0.25
        else:
            bx, by = cx + fx * s * 0.25, cy + fy * s * 1.05
        r = s * 0.22
        d.ellipse([bx - r, by - r, bx + r, by + r], outline=col, width=w)
        d.ellipse([bx - r * 0.35, by - r * 0.35, bx + r * 0.35, by + r * 0.35], fill=col)


def frame(img, scale=1.0, col=FRAME, accent=TAN):
    """The vintage frame shared by cards and the framed pictures."""
    d = ImageDraw.Draw(img)
    w, h = img.size
    m = round(14 * scale)
    d.rectangle([m, m, w - 1 - m, h - 1 - m], outline=col, width=max(2, round(5 * scale)))
    m2 = m + round(9 * scale)
    d.rectangle([m2, m2, w - 1 - m2, h - 1 - m2], outline=accent, width=max(1, round(3 * scale)))
    m3 = m2 + round(6 * scale)
    d.rectangle([m3, m3, w - 1 - m3, h - 1 - m3], outline=col, width=max(1, round(1.6 * scale)))
    # Dotted rule between the outer lines, like an old printed border.
    step = round(14 * scale)
    dot = max(1, round(1.6 * scale))
    mid = (m + m2) / 2 + scale
    x = m + 3 * step
    while x < w - m - 3 * step:
        d.ellipse([x - dot, mid - dot, x + dot, mid + dot], fill=accent)
        d.ellipse([x - dot, h - 1 - mid - dot, x + dot, h - 1 - mid + dot], fill=accent)
        x += step
    y = m + 3 * step
    while y < h - m - 3 * step:
        d.ellipse([mid - dot, y - dot, mid + dot, y + dot], fill=accent)
        d.ellipse([w - 1 - mid - dot, y - dot, w - 1 - mid + dot, y + dot], fill=accent)
        y += step
    s = 26 * scale
    c = m3 + 3 * scale
    for fx, fy in ((False, False), (True, False), (False, True), (True, True)):
        cx = w - 1 - c if fx else c
        cy = h - 1 - c if fy else c
        fleuron(d, cx, cy, s, col, fx, fy)


def draw_card(glyph, name, index):
    S = 2  # supersample, then reduce: smooth lines and text
    w, h = CARD_W * S, CARD_H * S
    img = paper(w, h, seed=1000 + index)
    d = ImageDraw.Draw(img)
    frame(img, scale=S)
    # Medallion behind the article.
    cx, cy = w / 2, h * 0.425
    r = w * 0.40
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=MEDALLION.get(name, (216, 228, 204)), outline=TAN, width=4 * S)
    r2 = r - 9 * S
    d.ellipse([cx - r2, cy - r2, cx + r2, cy + r2], outline=FRAME, width=1 * S + 1)
    paste_emoji(img, glyph, cx, cy, round(r * 1.50), box=True)
    # Name ribbon.
    d = ImageDraw.Draw(img)
    by = h * 0.815
    bh = 50 * S
    bx0, bx1 = 46 * S, w - 46 * S
    notch = 16 * S
    for off, fill in ((3 * S, (150, 100, 60)), (0, TAN)):
        d.polygon([(bx0 - 18 * S, by - bh / 2 + 8 * S + off), (bx0 + 4 * S, by - bh / 2 + 8 * S + off),
                   (bx0 + 4 * S, by + bh / 2 + 8 * S + off), (bx0 - 18 * S, by + bh / 2 + 8 * S + off),
                   (bx0 - 18 * S + notch, by + 8 * S + off)], fill=(168, 118, 76))
        d.polygon([(bx1 + 18 * S, by - bh / 2 + 8 * S + off), (bx1 - 4 * S, by - bh / 2 + 8 * S + off),
                   (bx1 - 4 * S, by + bh / 2 + 8 * S + off), (bx1 + 18 * S, by + bh / 2 + 8 * S + off),
                   (bx1 + 18 * S - notch, by + 8 * S + off)], fill=(168, 118, 76))
    d.rectangle([bx0, by - bh / 2 + 3 * S, bx1, by + bh / 2 + 3 * S], fill=(150, 100, 60))
    d.rectangle([bx0, by - bh / 2, bx1, by + bh / 2], fill=TAN, outline=FRAME, width=2 * S)
    font = fit_font(SERIF_BOLD, name, bx1 - bx0 - 22 * S, 44 * S)
    d.text((w / 2, by + 1 * S), name, font=font, fill=(60, 20, 10), anchor="mm")
    # Small diamonds above the ribbon: a touch of the printer's hand.
    for k in (-1, 0, 1):
        x = w / 2 + k * 26 * S
        y = h * 0.745
        q = 5 * S if k == 0 else 3.5 * S
        d.polygon([(x, y - q), (x + q, y), (x, y + q), (x - q, y)], fill=FRAME)
    return img.convert("RGB").resize((CARD_W, CARD_H), Image.LANCZOS)


def draw_back(w, h, field, light, dark):
    """Classic back: border, diamond lattice and a central rosette, symmetric both ways."""
    S = 2
    W, H = w * S, h * S
    img = Image.new("RGB", (W, H), field)
    d = ImageDraw.Draw(img)
    m = round(W * 0.06)
    d.rectangle([0, 0, W - 1, H - 1], fill=(255, 250, 240))
    d.rectangle([m * 0.45, m * 0.45, W - 1 - m * 0.45, H - 1 - m * 0.45], fill=dark)
    d.rectangle([m, m, W - 1 - m, H - 1 - m], fill=field)
    # Lattice, laid out from the centre so both halves mirror.
    cx, cy = W / 2, H / 2
    step = W * 0.085
    lw = max(2, round(W * 0.006))
    inner = Image.new("RGB", (W, H), field)
    di = ImageDraw.Draw(inner)
    n = int(max(W, H) / step) + 4
    for k in range(-n, n + 1):
        off = k * step
        di.line([(cx + off - H, cy - H), (cx + off + H, cy + H)], fill=light, width=lw)
        di.line([(cx + off + H, cy - H), (cx + off - H, cy + H)], fill=light, width=lw)
    for i in range(-n, n + 1):
        for j in range(-n, n + 1):
            if (i + j) % 2:
                continue
            x = cx + i * step / 2
            y = cy + j * step / 2
            q = step * 0.11
            di.ellipse([x - q, y - q, x + q, y + q], fill=light)
    for i in range(-n, n + 1):
        for j in range(-n, n + 1):
            if (i + j) % 2 == 0:
                continue
            x = cx + i * step / 2
            y = cy + j * step / 2
            q = step * 0.16
            di.polygon([(x, y - q), (x + q * 0.6, y), (x, y + q), (x - q * 0.6, y)], fill=dark)
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).rectangle([m + lw * 3, m + lw * 3, W - 1 - m - lw * 3, H - 1 - m - lw * 3], fill=255)
    img.paste(inner, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rectangle([m, m, W - 1 - m, H - 1 - m], outline=(255, 250, 240), width=lw * 2)
    d.rectangle([m + lw * 4, m + lw * 4, W - 1 - m - lw * 4, H - 1 - m - lw * 4], outline=light, width=lw)
    # Central rosette.
    R = W * 0.26
    d.ellipse([cx - R, cy - R * 1.25, cx + R, cy + R * 1.25], fill=dark, outline=(255, 250, 240), width=lw * 2)
    R2 = R * 0.82
    d.ellipse([cx - R2, cy - R2 * 1.25, cx + R2, cy + R2 * 1.25], fill=field, outline=light, width=lw)
    # Pointed petals, two rings, so the rosette reads as a printed ornament.
    for ring, (count, r_in, r_out, half, col) in enumerate(((16, 0.30, 0.78, 0.10, light),
                                                           (8, 0.25, 0.58, 0.20, (255, 250, 240)))):
        for k in range(count):
            a = 2 * math.pi * (k + 0.5 * ring) / count
            pts = []
            for t in range(0, 21):
                u = t / 20
                rr = R2 * (r_in + (r_out - r_in) * u)
                wdt = half * math.sin(math.pi * u)
                pts.append((cx + math.cos(a + wdt) * rr, cy + math.sin(a + wdt) * rr * 1.25))
            for t in range(20, -1, -1):
                u = t / 20
                rr = R2 * (r_in + (r_out - r_in) * u)
                wdt = half * math.sin(math.pi * u)
                pts.append((cx + math.cos(a - wdt) * rr, cy + math.sin(a - wdt) * rr * 1.25))
            d.polygon(pts, fill=col)
    q = R2 * 0.30
    d.ellipse([cx - q, cy - q * 1.25, cx + q, cy + q * 1.25], fill=(255, 250, 240))
    q = R2 * 0.18
    d.ellipse([cx - q, cy - q * 1.25, cx + q, cy + q * 1.25], fill=dark)
    # Corner pips.
    for sx in (-1, 1):
        for sy in (-1, 1):
            x = cx + sx * (W / 2 - m * 1.9)
            y = cy + sy * (H / 2 - m * 1.9)
            q = m * 0.55
            d.polygon([(x, y - q), (x + q, y), (x, y + q), (x - q, y)], fill=(255, 250, 240), outline=dark)
    return img.resize((w, h), Image.LANCZOS)


def red_back(w, h):
    return draw_back(w, h, field=(222, 0, 0), light=(255, 120, 110), dark=(150, 0, 0))


def blue_back(w, h):
    return draw_back(w, h, field=(17, 17, 227), light=(120, 130, 255), dark=(8, 8, 140))


# --- built-in pictures -----------------------------------------------------

def gradient(w, h, top, bottom):
    t = np.linspace(0, 1, h, dtype=np.float32)[:, None, None]
    a = np.array(top, np.float32)[None, None, :]
    b = np.array(bottom, np.float32)[None, None, :]
    arr = np.broadcast_to(a * (1 - t) + b * t, (h, w, 3))
    return Image.fromarray(arr.clip(0, 255).astype(np.uint8), "RGB").convert("RGBA")


def awning(d, x0, x1, y0, depth, stripes, c1=RED, c2=(255, 248, 235)):
    sw = (x1 - x0) / stripes
    for k in range(stripes):
        xa = x0 + k * sw
        col = c1 if k % 2 == 0 else c2
        d.rectangle([xa, y0, xa + sw, y0 + depth], fill=col)
        d.pieslice([xa, y0 + depth - sw / 2, xa + sw, y0 + depth + sw / 2], 0, 180, fill=col)
    d.line([(x0, y0), (x1, y0)], fill=DARK_RED, width=max(3, round(depth * 0.06)))


def wood_counter(d, x0, y0, x1, y1, planks=4):
    d.rectangle([x0, y0, x1, y1], fill=(170, 112, 62), outline=(98, 58, 30), width=max(3, round((y1 - y0) * 0.02)))
    ph = (y1 - y0) / planks
    for k in range(1, planks):
        y = y0 + k * ph
        d.line([(x0, y), (x1, y)], fill=(120, 75, 40), width=max(2, round(ph * 0.05)))
    d.rectangle([x0 - (y1 - y0) * 0.05, y0 - (y1 - y0) * 0.08, x1 + (y1 - y0) * 0.05, y0],
                fill=TAN, outline=(98, 58, 30), width=max(2, round((y1 - y0) * 0.015)))


def crate(img, x, y, w, h, glyph):
    d = ImageDraw.Draw(img)
    for k, g in enumerate((glyph,) * 3):
        paste_emoji(img, g, x + w * (0.22 + 0.28 * k), y + h * 0.05, round(h * 0.62), shadow=False)
    d = ImageDraw.Draw(img)
    d.rectangle([x, y + h * 0.25, x + w, y + h], fill=(196, 150, 92), outline=(110, 70, 36), width=max(2, round(h * 0.03)))
    for k in range(1, 3):
        yy = y + h * 0.25 + k * (h * 0.75) / 3
        d.line([(x, yy), (x + w, yy)], fill=(150, 105, 60), width=max(2, round(h * 0.025)))


def title_text(img, text, cx, cy, size, fill=DARK_RED):
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype(SERIF_BOLD_ITALIC, size)
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(sh).text((cx + size * 0.04, cy + size * 0.05), text, font=font, fill=(50, 25, 10, 150), anchor="mm")
    sh = sh.filter(ImageFilter.GaussianBlur(size * 0.03))
    img.alpha_composite(sh)
    d = ImageDraw.Draw(img)
    d.text((cx, cy), text, font=font, fill=fill, anchor="mm", stroke_width=max(2, size // 22), stroke_fill=(255, 246, 225))


def splash():
    w, h = 1166, 874
    img = gradient(w, h, (176, 204, 162), SAGE)
    d = ImageDraw.Draw(img)
    # Sun-ray background, sage on sage.
    cx, cy = w / 2, h * 0.98
    for k in range(36):
        if k % 2:
            continue
        a0 = math.pi + k * math.pi / 36
        a1 = a0 + math.pi / 36
        d.polygon([(cx, cy), (cx + 2000 * math.cos(a0), cy + 2000 * math.sin(a0)),
                   (cx + 2000 * math.cos(a1), cy + 2000 * math.sin(a1))], fill=(163, 193, 150))
    # Tan title board.
    bx0, by0, bx1, by1 = 170, 30, w - 170, 220
    d.rounded_rectangle([bx0 + 8, by0 + 10, bx1 + 8, by1 + 10], 30, fill=(110, 80, 50))
    d.rounded_rectangle([bx0, by0, bx1, by1], 30, fill=TAN, outline=(120, 60, 30), width=6)
    d.rounded_rectangle([bx0 + 14, by0 + 14, bx1 - 14, by1 - 14], 22, outline=(246, 236, 211), width=3)
    title_text(img, "Tramberla", w / 2, (by0 + by1) / 2 - 8, 150)
    # Stall.
    d = ImageDraw.Draw(img)
    sx0, sx1 = 110, w - 110
    d.rectangle([sx0 + 20, 300, sx0 + 44, 760], fill=(110, 70, 36))
    d.rectangle([sx1 - 44, 300, sx1 - 20, 760], fill=(110, 70, 36))
    awning(d, sx0, sx1, 262, 70, 14)
    # Auctioneer behind the counter, to the right.
    paste_emoji(img, "\U0001F9D1\u200D\U0001F4BC", 860, 520, 230)
    paste_emoji(img, "\U0001F3A9", 860, 402, 110)
    d = ImageDraw.Draw(img)
    wood_counter(d, sx0 + 10, 600, sx1 - 10, 800)
    paste_emoji(img, "\U0001F528", 985, 560, 110)
    # Goods on the counter.
    crate(img, 160, 500, 170, 120, "\U0001F34E")
    crate(img, 345, 500, 170, 120, "\U0001F34B")
    crate(img, 530, 500, 170, 120, "\U0001F347")
    for k, g in enumerate(("\U0001F9C0", "\U0001F35E", "\U0001F955", "\u2602\ufe0f", "\U0001F9F8", "\U0001F41F")):
        paste_emoji(img, g, 200 + k * 150, 700, 90)
    # Speech bubble.
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([720, 360 - 26, 1000 - 80, 360 + 26], 20, fill=(255, 250, 236), outline=(120, 60, 30), width=3)
    d.polygon([(800, 385), (830, 385), (835, 415)], fill=(255, 250, 236), outline=(120, 60, 30))
    d.line([(802, 384), (828, 384)], fill=(255, 250, 236), width=4)
    d.text((820, 360), "Chi offre?", font=ImageFont.truetype(SERIF_BOLD_ITALIC, 32), fill=DARK_RED, anchor="mm")
    d.text((w / 2, h - 38), "il mercato della memoria", font=ImageFont.truetype(SERIF_ITALIC, 38),
           fill=(60, 30, 15), anchor="mm")
    return img.convert("RGB")


def framed_canvas(w, h, seed):
    img = paper(w, h, seed=seed, vignette=0.14)
    frame(img, scale=w / 375)
    return img


def corner_left():
    """A fruit-and-vegetable stall under a striped awning."""
    w, h = 1587, 2348
    img = framed_canvas(w, h, 7)
    d = ImageDraw.Draw(img)
    m = 200
    # Sky/wall panel in sage.
    d.rectangle([m, m, w - m, h - m], fill=SAGE, outline=FRAME, width=8)
    awning(d, m, w - m, m, 240, 10)
    d.rectangle([m + 40, m + 300, m + 90, h - m], fill=(110, 70, 36))
    d.rectangle([w - m - 90, m + 300, w - m - 40, h - m], fill=(110, 70, 36))
    # Shelves of crates.
    rows = [("\U0001F34E", "\U0001F34A", "\U0001F350"), ("\U0001F955", "\U0001F346", "\U0001F966"),
            ("\U0001F347", "\U0001F34B", "\U0001F353")]
    cw, ch = 330, 240
    for r, row in enumerate(rows):
        y = 700 + r * 380
        d.rectangle([m + 60, y + ch, w - m - 60, y + ch + 28], fill=(130, 85, 45))
        for c, g in enumerate(row):
            crate(img, (w - 3 * cw - 2 * 40) / 2 + c * (cw + 40), y, cw, ch, g)
        d = ImageDraw.Draw(img)
    wood_counter(d, m + 20, 1860, w - m - 20, h - m - 20)
    for k, g in enumerate(("\U0001F349", "\U0001F9C0", "\U0001F35E")):
        paste_emoji(img, g, m + 260 + k * 330, 1780, 230)
    d = ImageDraw.Draw(img)
    font = ImageFont.truetype(SERIF_BOLD_ITALIC, 120)
    d.text((w / 2, h - m - 150), "Frutta e Verdura", font=font, fill=(255, 246, 225), anchor="mm",
           stroke_width=6, stroke_fill=(110, 50, 20))
    return img.convert("RGB")


def corner_right():
    """The stall's price board: a chalkboard in a wooden frame. The game
    writes its credit on it in white, from the top, in a font that follows
    the screen's width while the board follows its height: on a 21:9 screen
    the lines come out 1.7 times as tall against the board as on a 4:3 one.
    So the board reaches well past the caption's box on the right and the
    top, the chalk marks keep to the top corners and the bottom fifth, and
    the chalk and the gavel lie on the tray below the board. The chalk is
    greyish: only the caption is pure white."""
    w, h = 1587, 2348
    img = framed_canvas(w, h, 8)
    d = ImageDraw.Draw(img)
    m = 138
    wood = (120, 75, 40)
    d.rounded_rectangle([m, m, w - m, h - m], radius=36, fill=wood, outline=(80, 45, 20), width=8)
    for k in range(m + 30, h - m - 30, 46):
        d.line([m + 12, k, w - m - 12, k + 6], fill=(132, 84, 46), width=3)
    b = m + 48
    bottom = h - m - 118
    board = (38, 58, 46)
    d.rectangle([b, b, w - b, bottom], fill=board, outline=(70, 40, 18), width=10)
    # Chalk dust: faint, fixed smears so the board does not look printed.
    rng = random.Random(1717)
    dust = Image.new("L", (w, h), 0)
    dd = ImageDraw.Draw(dust)
    for _ in range(90):
        x = rng.randint(b + 40, w - b - 40)
        y = rng.randint(b + 40, bottom - 40)
        r = rng.randint(30, 140)
        dd.ellipse([x - r, y - r // 3, x + r, y + r // 3], fill=rng.randint(6, 16))
    dust = dust.filter(ImageFilter.GaussianBlur(28))
    board_mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(board_mask).rectangle([b + 10, b + 10, w - b - 10, bottom - 10], fill=255)
    dust = Image.composite(dust, Image.new("L", (w, h), 0), board_mask)
    img.paste((200, 210, 200), (0, 0), dust)
    d = ImageDraw.Draw(img)
    chalk = (206, 212, 202)
    # Flourishes in the top corners, above the first line of the credit.
    for cx, fx in ((b + 60, 1), (w - b - 60, -1)):
        cy = b + 60
        d.arc([cx - 30 * fx - 30, cy - 30, cx - 30 * fx + 30, cy + 30], 0, 360, fill=chalk, width=5)
        d.line([cx, cy, cx + 110 * fx, cy], fill=chalk, width=5)
        d.line([cx, cy, cx, cy + 70], fill=chalk, width=5)
    # Three chalk cards low on the board, the third marked as bought.
    cw, ch, gap = 96, 140, 40
    top = bottom - 250
    left = w / 2 - (3 * cw + 2 * gap) / 2
    for k in range(3):
        x0 = left + k * (cw + gap)
        d.rounded_rectangle([x0, top, x0 + cw, top + ch], radius=12, outline=chalk, width=5)
    x0 = left + 2 * (cw + gap)
    d.line([x0 + 22, top + 74, x0 + 42, top + 98, x0 + 76, top + 44], fill=chalk, width=6)
    cx, cy = b + 60, bottom - 60
    d.arc([cx - 60, cy - 30, cx, cy + 30], 0, 360, fill=chalk, width=5)
    d.line([cx, cy, cx + 110, cy], fill=chalk, width=5)
    # The tray under the board, with the chalk and the gavel resting on it.
    d.rectangle([b - 20, bottom - 2, w - b + 20, bottom + 38], fill=(150, 95, 50), outline=(80, 45, 20), width=5)
    d.rounded_rectangle([b + 120, bottom - 24, b + 250, bottom - 2], radius=10, fill=(214, 214, 206))
    paste_emoji(img, "\U0001F528", w - b - 120, bottom - 30, 120)
    return img.convert("RGB")


def portrait():
    w, h = 860, 860
    img = gradient(w, h, (184, 210, 172), (130, 162, 118))
    d = ImageDraw.Draw(img)
    cx, cy = w / 2, h / 2 + 20
    for k in range(24):
        if k % 2:
            continue
        a0 = k * 2 * math.pi / 24
        a1 = a0 + 2 * math.pi / 24
        d.polygon([(cx, cy), (cx + 900 * math.cos(a0), cy + 900 * math.sin(a0)),
                   (cx + 900 * math.cos(a1), cy + 900 * math.sin(a1))], fill=(165, 195, 152))
    R = 330
    d.ellipse([cx - R, cy - R, cx + R, cy + R], fill=TAN, outline=(120, 60, 30), width=10)
    d.ellipse([cx - R + 22, cy - R + 22, cx + R - 22, cy + R - 22], fill=(246, 236, 211), outline=DARK_RED, width=4)
    # The bust lives inside the medallion: painted on its own layer, then
    # clipped to the inner circle so the shirt ends on the frame, not in mid-air.
    bust = Image.new("RGBA", img.size, (0, 0, 0, 0))
    paste_emoji(bust, "\U0001F468\u200D\U0001F4BC", cx, cy + 100, 480, shadow=False)
    paste_emoji(bust, "\U0001F3A9", cx, cy - 190, 240, shadow=False)
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).ellipse([cx - R + 26, cy - R + 26, cx + R - 26, cy + R - 26], fill=255)
    hat_zone = Image.new("L", img.size, 0)
    ImageDraw.Draw(hat_zone).rectangle([0, 0, w, cy - 60], fill=255)
    mask = Image.composite(Image.new("L", img.size, 255), mask, hat_zone)
    alpha = Image.composite(bust.split()[3], Image.new("L", img.size, 0), mask)
    bust.putalpha(alpha)
    img.alpha_composite(bust)
    paste_emoji(img, "\U0001F528", cx + 250, cy + 200, 210)
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], outline=(120, 60, 30), width=12)
    return img.convert("RGB")


def icon_drawing(S):
    """The icon on a 64 * S pixel canvas; every length below is in 64 px units
    times S, so one drawing serves every size it is reduced to."""
    W = 64 * S
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # A card, slightly turned, with an apple on it.
    card = Image.new("RGBA", (38 * S, 56 * S), (0, 0, 0, 0))
    dc = ImageDraw.Draw(card)
    dc.rounded_rectangle([0, 0, card.width - 1, card.height - 1], 5 * S, fill=PAPER, outline=FRAME, width=3 * S)
    dc.rounded_rectangle([4 * S, 4 * S, card.width - 1 - 4 * S, card.height - 1 - 4 * S], 3 * S, outline=TAN, width=S)
    back = Image.new("RGBA", card.size, (0, 0, 0, 0))
    db = ImageDraw.Draw(back)
    db.rounded_rectangle([0, 0, back.width - 1, back.height - 1], 5 * S, fill=(222, 0, 0), outline=(150, 0, 0), width=3 * S)
    db.rounded_rectangle([5 * S, 5 * S, back.width - 1 - 5 * S, back.height - 1 - 5 * S], 2 * S, outline=(255, 200, 190), width=S)
    b = back.rotate(14, resample=Image.BICUBIC, expand=True)
    img.alpha_composite(b, (W // 2 - b.width // 2 - 8 * S, W // 2 - b.height // 2))
    e = emoji("\U0001F34E", 30 * S)
    card.alpha_composite(e, (card.width // 2 - e.width // 2, card.height // 2 - e.height // 2))
    c = card.rotate(-8, resample=Image.BICUBIC, expand=True)
    img.alpha_composite(c, (W // 2 - c.width // 2 + 8 * S, W // 2 - c.height // 2))
    return img


def icon():
    """The window icon compiled into the game: drawn 8x and reduced to 64 px."""
    return icon_drawing(8).resize((64, 64), Image.LANCZOS)


# Sizes of the desktop icon theme set (hicolor). The biggest is the one
# software centres show; the small ones sit in menus and task bars.
ICON_SIZES = (48, 64, 128, 256, 512)
APP_ID = "it.tramberla.Tramberla"


def theme_icons():
    """The installed desktop icons, by size. Drawn at four times the biggest
    size: the shapes are plain polygons without anti-aliasing, so they need
    that much supersampling to keep smooth edges even at 512 px."""
    big = icon_drawing(4 * max(ICON_SIZES) // 64)
    return {n: big.resize((n, n), Image.LANCZOS) for n in ICON_SIZES}


def save_jpeg(img, path, quality=85):
    img.convert("RGB").save(path, "JPEG", quality=quality, progressive=False, optimize=True, subsampling=2)


def main(root):
    cards = os.path.join(root, "data", "Tramberla", "Carte")
    builtin = os.path.join(root, "assets", "builtin")
    os.makedirs(cards, exist_ok=True)
    os.makedirs(builtin, exist_ok=True)
    for i, (glyph, name) in enumerate(ARTICLES, start=1):
        save_jpeg(draw_card(glyph, name, i), os.path.join(cards, "%02d.jpg" % i), quality=84)
    save_jpeg(red_back(CARD_W, CARD_H), os.path.join(cards, "Dorso Rosso.jpg"))
    save_jpeg(blue_back(CARD_W, CARD_H), os.path.join(cards, "Dorso Blu.jpg"))
    save_jpeg(red_back(350, 569), os.path.join(builtin, "red_back.jpg"))
    save_jpeg(splash(), os.path.join(builtin, "splash.jpg"))
    save_jpeg(corner_left(), os.path.join(builtin, "corner_left.jpg"))
    save_jpeg(corner_right(), os.path.join(builtin, "corner_right.jpg"))
    save_jpeg(portrait(), os.path.join(builtin, "portrait.jpg"))
    icon().save(os.path.join(builtin, "icon.png"), "PNG", optimize=True)
    for n, img in theme_icons().items():
        folder = os.path.join(root, "assets", "icons", "hicolor", "%dx%d" % (n, n), "apps")
        os.makedirs(folder, exist_ok=True)
        img.save(os.path.join(folder, APP_ID + ".png"), "PNG", optimize=True)


if __name__ == "__main__":
    assert len(ARTICLES) == 40 and len({n for _, n in ARTICLES}) == 40
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
