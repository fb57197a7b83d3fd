#!/usr/bin/env python3
"""Works out the exact values that BallExactTest and AngleTest pin, outside the C++ compiler.

Python's float is a 64-bit double; f32() rounds one to the nearest 32-bit float (ties to even)
by packing it, so every value the game keeps as a float is rounded here step by step.  With
--faults it also shows what the same inputs give when one of the rounded intermediates is kept
in double instead: each such fault must change at least one pinned value.
"""
import math
import struct
import sys

PI = math.pi
TWO_PI = 2 * math.pi
HALF_PI = math.pi / 2

# The intermediates that a fault keeps in double (see --faults).
KEEP_DOUBLE = set()


def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def keep(name, v):
    return v if name in KEEP_DOUBLE else f32(v)


def deg_to_rad(deg):
    return f32(deg * 0.01745)


def normalize(a):
    if a < 0:
        return keep('normalize', a + TWO_PI)
    if a > TWO_PI:
        return keep('normalize', a - TWO_PI)
    return a


def angle_distance(p, q):
    d = keep('d', abs(p - q))
    return d if d <= PI else keep('d', TWO_PI - d)


def signed_angle_diff(p, q):
    if q - p > PI:
        return angle_distance(p, q)
    r = keep('r', p - q)
    return r if abs(r) <= PI else keep('r', TWO_PI - r)


def reflect(a, n):
    t = normalize(keep('t', a + PI))
    c = signed_angle_diff(n, t)
    if c < HALF_PI:
        return normalize(f32(n + c))
    return normalize(f32(n + c + PI))


def vector_angle(a, b):
    x, y = float(a), float(b)
    if a > 0:
        angle = math.atan(y / x) if b > 0 else TWO_PI - math.atan(-y / x)
    elif a < 0:
        angle = PI - math.atan(y / -x) if b > 0 else PI + math.atan(-y / -x)
    else:
        angle = 3 * HALF_PI if b < 0 else HALF_PI
    return keep('vector', angle)


def velocity_angle(vx, vy):
    if vx > 0:
        return math.atan(vy / vx) if vy > 0 else TWO_PI - math.atan(abs(vy) / vx)
    if vx < 0:
        return PI - math.atan(vy / abs(vx)) if vy > 0 else PI + math.atan(abs(vy) / abs(vx))
    return 3 * PI / 2 if vy < 0 else PI / 2


class Ball:
    def __init__(self, x=0.0, y=0.0, direction=0.0, speed=0.0, acc_x=0.0, acc_y=0.0):
        self.x, self.y, self.direction, self.speed = x, y, direction, speed
        self.acc_x, self.acc_y = f32(acc_x), f32(acc_y)

    def pull_towards(self, tx, ty, power):
        tx, ty, power = f32(tx), f32(ty), f32(power)
        dx = keep('dx', tx - self.x)
        dy = keep('dy', ty - self.y)
        d = keep('pull d', math.sqrt(dx * dx + dy * dy))
        if d == 0:
            return
        self.acc_x = f32(self.acc_x + dx / d * power)
        self.acc_y = f32(self.acc_y + dy / d * power)

    def shift_along_vector(self, dx, dy, dist):
        angle, dist = vector_angle(dx, dy), f32(dist)
        self.x += math.cos(angle) * dist
        self.y += math.sin(angle) * dist

    def apply_input(self):
        if self.acc_x == 0 and self.acc_y == 0:
            return
        vx = math.cos(self.direction) * self.speed + self.acc_x / 10
        vy = math.sin(self.direction) * self.speed + self.acc_y / 10
        self.direction = velocity_angle(vx, vy)
        self.speed = min(math.sqrt(vx * vx + vy * vy), 10.0)
        self.acc_x = self.acc_y = 0.0

    def bounce(self, normal, speed_factor):
        reflected = reflect(keep('bounce in', TWO_PI - self.direction), f32(normal))
        self.direction = TWO_PI - reflected
        self.speed = min(self.speed * speed_factor, 10.0)


def hexd(v):
    """A C++ hex-float literal without the mantissa's trailing zeros."""
    mantissa, exponent = v.hex().split('p')
    mantissa = mantissa.rstrip('0')
    return (mantissa + '0' if mantissa.endswith('.') else mantissa) + 'p' + exponent


def hexf(v):
    return hexd(v) + 'f'


def cases():
    out = []
    for deg in (0, 45, 90, 135, 180, 225, 270, 315, 360, -90):
        out.append(f'DegToRad({deg}) = {hexf(deg_to_rad(deg))}')
    for a in (7.0, -1.0, 13.0, 0.3, -0.1):
        out.append(f'NormalizeAngle({hexf(f32(a))}) = {hexf(normalize(f32(a)))}')
    for p, q in ((1.0, 5.0), (5.0, 1.0), (0.5, 6.0), (6.0, 0.5), (0.3, 2.9), (2.9, 0.3)):
        p, q = f32(p), f32(q)
        out.append(f'AngleDistance({hexf(p)}, {hexf(q)}) = {hexf(angle_distance(p, q))}')
        out.append(f'SignedAngleDiff({hexf(p)}, {hexf(q)}) = {hexf(signed_angle_diff(p, q))}')
    for a, n in ((2.5, 0.3), (1.1, deg_to_rad(270)), (0.2, deg_to_rad(315)), (3.3161, deg_to_rad(315)),
                 (0.7, deg_to_rad(135)), (5.9, deg_to_rad(45))):
        a, n = f32(a), f32(n)
        out.append(f'ReflectAngle({hexf(a)}, {hexf(n)}) = {hexf(reflect(a, n))}')
    for a, b in ((3, 0), (-3, 0), (0, 4), (0, -4), (0, 0), (2, 1), (-7, 3), (-5, -9), (11, -2)):
        out.append(f'VectorAngle({a}, {b}) = {hexf(vector_angle(a, b))}')

    for x, y, tx, ty, power, acc in ((1352.21, 329.53, 1415.0, 375.0, 0.7, 0.0),
                                     (1202.89, 1353.82, 1191.0, 1386.0, -1.3, 0.0),
                                     (1591.86, 1301.34, 1594.0, 1296.0, 3.1, 0.25)):
        b = Ball(x=x, y=y, acc_x=acc, acc_y=acc)
        b.pull_towards(tx, ty, power)
        out.append(f'PullTowards({tx}, {ty}, {power}) from ({x}, {y}) -> AccX {hexf(b.acc_x)} '
                   f'AccY {hexf(b.acc_y)}')

    b = Ball(x=517.3, y=288.9)
    b.shift_along_vector(-7, 3, 2.6)
    out.append(f'ShiftAlongVector(-7, 3, 2.6) -> X {hexd(b.x)} Y {hexd(b.y)}')
    b.shift_along_vector(11, -2, 0.45)
    out.append(f'ShiftAlongVector(11, -2, 0.45) -> X {hexd(b.x)} Y {hexd(b.y)}')

    b = Ball(direction=2.2, speed=3.7, acc_x=4.9, acc_y=-8.3)
    b.apply_input()
    out.append(f'ApplyInput -> Direction {hexd(b.direction)} Speed {hexd(b.speed)}')

    for direction, normal, factor in ((3.22, deg_to_rad(45), f32(0.8)), (1.89, deg_to_rad(270), 2.0),
                                      (0.9, deg_to_rad(180), f32(0.8))):
        b = Ball(direction=direction, speed=6.3)
        b.bounce(normal, factor)
        out.append(f'Bounce({hexf(f32(normal))}) of {direction} -> Direction {hexd(b.direction)} '
                   f'Speed {hexd(b.speed)}')
    return out


if __name__ == '__main__':
    right = cases()
    print('\n'.join(right))
    if '--faults' in sys.argv:
        for fault in ('d', 'r', 't', 'normalize', 'vector', 'dx', 'dy', 'pull d', 'bounce in'):
            KEEP_DOUBLE.clear()
            KEEP_DOUBLE.add(fault)
            changed = [f'  {w}  (not {r})' for r, w in zip(right, cases()) if r != w]
            print(f'\nkeeping {fault} in double changes {len(changed)}:')
            print('\n'.join(changed))
