#!/usr/bin/env python3
"""Independent model of the trail effect, written from the effect's rules
rather than from the C++ code, used to derive the expected bytes of
tests/engine/EndToEndTest.cpp. Prints the expected frames as C++ arrays.

    python3 tests/tools/reference_render.py
"""
import math
import struct


def f32(v):
    return struct.unpack('f', struct.pack('f', v))[0]


def trunc32(v):
    if v != v or not (-2147483649.0 < v < 2147483648.0):
        return -2147483648
    return int(v)


PI = 3.1415926535


class Rand:
    def __init__(self):
        self.state = 1

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def clip_pixel(f, x, y):
    """The clip the test hands over: (red, green, blue) of frame f."""
    return ((f * 37 + x * 11 + y * 23) % 256, (f * 53 + x * 7 + y * 31 + 71) % 256,
            (f * 19 + x * 29 + y * 13 + 142) % 256)


def working_values(p):
    v = {}
    v['colorTolerance'] = f32(p['areaColor'] * 500)
    v['centerX'] = f32(p['zoomCenterX'] * 2.0 ** -16)
    v['centerY'] = f32(p['zoomCenterY'] * 2.0 ** -16)
    P = f32(math.pow(p['vaskIntensity'], f32(0.3)))
    v['blendWeight'] = f32(1 - 0.95 * P)
    v['traceLength'] = p['traceLength']
    v['oscAmplitude'] = f32(p['oscillate'] / 10)
    F = p['frequency']
    F2 = f32(F * F)
    F3 = f32(F * F2)
    F4 = f32(F2 * F2)
    F7 = f32(F3 * F4)
    v['oscRate'] = f32(86 * F7)
    v['oscPhase'] = f32(v['oscRate'] * p['phase'])
    v['desaturate'] = p['desaturate']
    v['windStrength'] = f32(p['windIntensity'] * 10)
    A = f32(p['windDirection'] * 2.0 ** -16 - 90)
    v['windAngle'] = f32((2 * A * PI) / 360)
    v['jitterAmplitude'] = f32(p['randomizeZoom'] * 5)
    v['zoomFactor'] = f32(p['zoomIntensity'] / 10)
    bw = v['blendWeight']
    try:
        Q = f32(1 / (1 - bw))
        L2 = f32(math.log(Q))
    except (ZeroDivisionError, OverflowError):
        L2 = math.inf
    L1 = f32(math.log(128))
    R = L1 / L2
    if R > 100:
        R = 100
    v['trailCount'] = trunc32(R)
    v['key'] = (p['color'][1], p['color'][2], p['color'][3])
    return v


def window(w, h):
    return [[f32(math.sin((y * PI) / h) * math.sin((x * PI) / w)) for y in range(h)] for x in range(w)]


def render(p, frame_index, frame_count, rand, clip_frames):
    w, h = p['width'], p['height']
    v = working_values(p)
    win = window(w, h)
    n = v['trailCount']
    black = [[(0, 0, 0)] * w for _ in range(h)]
    history = [black for _ in range(n + 1)]
    s = f32(frame_index / 100.0)
    m = f32(s * v['oscRate'] + v['oscPhase'])
    t = f32(math.sin(m)) * v['oscAmplitude'] + v['traceLength']
    for i in range(n + 1):
        o = trunc32(i * t)
        hi = frame_count - frame_index - 1
        if o >= hi:
            o = hi
        if o < -frame_index:
            o = -frame_index
        f = frame_index + o
        if 0 <= f < clip_frames:
            history[i] = [[clip_pixel(f, x, y) for x in range(w)] for y in range(h)]
    out = [[None] * w for _ in range(h)]
    d = v['blendWeight']
    kr, kg, kb = v['key']
    for x in range(w):
        for y in range(h):
            acc = [0.0, 0.0, 0.0]
            c = f32(math.cos(v['windAngle']))
            jx = (rand.next() / 32767.0 - 0.5) * v['jitterAmplitude']
            wv = win[x][y]
            ex = f32(x - v['centerX'])
            cw = f32(c * v['windStrength'])
            dx = f32(jx - (wv * cw + ex * v['zoomFactor']))
            sn = f32(math.sin(v['windAngle']))
            jy = (rand.next() / 32767.0 - 0.5) * v['jitterAmplitude']
            ey = f32(y - v['centerY'])
            sw = f32(sn * v['windStrength'])
            dy = f32(jy - (wv * sw + ey * v['zoomFactor']))
            for k in range(n, -1, -1):
                sx = trunc32(x + dx * k)
                if sx < 0 or sx > w - 1:
                    continue
                sy = trunc32(y + dy * k)
                if sy < 0 or sy > h - 1:
                    continue
                R, G, B = history[k][sy][sx]
                if v['desaturate'] != 0:
                    Y = f32(0.587 * G + 0.299 * R + 0.114 * B)
                    q = f32(1 - 1 / 2.0 ** k)
                    fa = f32(v['desaturate'] * q)
                    dist = abs(R - kr) + abs(G - kg) + abs(B - kb)
                    T = trunc32(v['colorTolerance'])
                    tgt = (Y, Y, Y) if dist > T else (kr, kg, kb)
                    R, G, B = (f32(R + (tgt[0] - R) * fa), f32(G + (tgt[1] - G) * fa),
                               f32(B + (tgt[2] - B) * fa))
                for ch, val in enumerate((R, G, B)):
                    acc[ch] = f32(val * d + acc[ch] * (1 - d))
            px = []
            for a in acc:
                vv = a if a < 255 else 255
                if vv < 0:
                    vv = 0
                px.append(int(vv))
            out[y][x] = tuple(px)
    return out


SCENARIO = dict(width=7, height=5, scanline=28, vaskIntensity=f32(0.6), traceLength=f32(-1.5),
                oscillate=f32(7), frequency=f32(0.8), phase=f32(0.3), zoomIntensity=f32(0.4),
                desaturate=f32(0.7), windIntensity=f32(0.3), windDirection=45 * 65536.0,
                randomizeZoom=f32(0.2), zoomCenterX=3.5 * 65536, zoomCenterY=2.25 * 65536,
                color=(255, 200, 60, 90), areaColor=f32(0.3))

if __name__ == '__main__':
    rand = Rand()
    for frame in (6, 7):
        out = render(SCENARIO, frame, 12, rand, 12)
        print('// frame %d' % frame)
        print('{' + ', '.join('{%d, %d, %d}' % px for row in out for px in row) + '},')
