#!/usr/bin/python3
"""tests/e2e/memory_player.py with the screen read straight from the X server.

ImageMagick's import takes a second and more for a 3840x2160 screenshot on
a busy machine, longer than a wrongly turned card stays face up (650 ms), so
the player can see a face once and never again. Through the X server's
shared memory it takes a fraction of that. Everything else is the player's
own.

usage: footprint_player.py WIDTHxHEIGHT
"""

import ctypes
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import memory_player  # noqa: E402

try:
    import numpy
except ImportError:
    numpy = None


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
        ("xoffset", ctypes.c_int),
        ("format", ctypes.c_int),
        ("data", ctypes.c_void_p),
        ("byte_order", ctypes.c_int),
        ("bitmap_unit", ctypes.c_int),
        ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int),
        ("depth", ctypes.c_int),
        ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong),
        ("green_mask", ctypes.c_ulong),
        ("blue_mask", ctypes.c_ulong),
        ("obdata", ctypes.c_void_p),
        ("create_image", ctypes.c_void_p),
        ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p)),
    ]


def declare(function, result, *arguments):
    function.restype = result
    function.argtypes = list(arguments)


class ShmSegmentInfo(ctypes.Structure):
    _fields_ = [
        ("shmseg", ctypes.c_ulong),
        ("shmid", ctypes.c_int),
        ("shmaddr", ctypes.c_void_p),
        ("readOnly", ctypes.c_int),
    ]


class XScreen(memory_player.Screen):
    """The root window through the X server's shared memory: the server
    copies the screen into our memory instead of down the socket."""

    def __init__(self, width, height):
        super().__init__(width, height)
        x11 = self.x11 = ctypes.CDLL("libX11.so.6")
        xext = self.xext = ctypes.CDLL("libXext.so.6")
        libc = ctypes.CDLL(None, use_errno=True)
        display, image, segment = ctypes.c_void_p, ctypes.POINTER(XImage), ctypes.POINTER(ShmSegmentInfo)
        declare(x11.XOpenDisplay, ctypes.c_void_p, ctypes.c_char_p)
        declare(x11.XDefaultRootWindow, ctypes.c_ulong, display)
        declare(x11.XDefaultVisual, ctypes.c_void_p, display, ctypes.c_int)
        declare(x11.XDefaultDepth, ctypes.c_int, display, ctypes.c_int)
        declare(x11.XSync, ctypes.c_int, display, ctypes.c_int)
        declare(xext.XShmQueryExtension, ctypes.c_int, display)
        declare(xext.XShmCreateImage, image, display, ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_void_p,
                segment, ctypes.c_uint, ctypes.c_uint)
        declare(xext.XShmAttach, ctypes.c_int, display, segment)
        declare(xext.XShmGetImage, ctypes.c_int, display, ctypes.c_ulong, image, ctypes.c_int, ctypes.c_int,
                ctypes.c_ulong)
        declare(libc.shmget, ctypes.c_int, ctypes.c_int, ctypes.c_size_t, ctypes.c_int)
        declare(libc.shmat, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int)
        declare(libc.shmctl, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_void_p)

        self.display = x11.XOpenDisplay(None)
        if not self.display:
            raise memory_player.Failure(f"cannot open the X display {os.environ.get('DISPLAY', '')!r}")
        if not xext.XShmQueryExtension(self.display):
            raise memory_player.Failure("the X server has no shared memory extension")
        self.root = x11.XDefaultRootWindow(self.display)
        self.shm = ShmSegmentInfo()
        self.image = xext.XShmCreateImage(self.display, x11.XDefaultVisual(self.display, 0),
                                          x11.XDefaultDepth(self.display, 0), 2, None, ctypes.byref(self.shm),
                                          width, height)
        img = self.image.contents
        if img.bits_per_pixel != 32 or img.bytes_per_line != width * 4 or img.byte_order != 0:
            raise memory_player.Failure(f"screen of {img.bits_per_pixel} bits a pixel, {img.bytes_per_line} a line")
        self.size = img.bytes_per_line * img.height
        ipc_private, ipc_creat, ipc_rmid = 0, 0o1000, 0
        self.shm.shmid = libc.shmget(ipc_private, self.size, ipc_creat | 0o600)
        if self.shm.shmid < 0:
            raise memory_player.Failure(f"shmget: {os.strerror(ctypes.get_errno())}")
        self.shm.shmaddr = libc.shmat(self.shm.shmid, None, 0)
        # Marked for removal now: it goes with the last process to let go of it.
        libc.shmctl(self.shm.shmid, ipc_rmid, None)
        if self.shm.shmaddr in (None, ctypes.c_void_p(-1).value):  # shmat's (void *) -1
            raise memory_player.Failure(f"shmat: {os.strerror(ctypes.get_errno())}")
        img.data = self.shm.shmaddr
        self.shm.readOnly = 0
        if not xext.XShmAttach(self.display, ctypes.byref(self.shm)):
            raise memory_player.Failure("XShmAttach failed")
        x11.XSync(self.display, 0)

        # Two screenshots in turn, made once: a fresh 25 MB buffer for every
        # look costs more in page faults than the copy itself. The player is
        # done with a look before it takes the next but one.
        self.shared = (ctypes.c_uint8 * self.size).from_address(self.shm.shmaddr)
        self.looks = [bytearray(width * height * 3) for _ in range(2)]
        self.turn = 0

    def grab(self):
        if not self.xext.XShmGetImage(self.display, self.root, self.image, 0, 0, 0xFFFFFFFF):
            raise memory_player.Failure("XShmGetImage gave no screenshot")
        rgb = self.looks[self.turn]
        self.turn ^= 1
        # The player reads packed RGB, as import writes it; the server gives
        # blue, green, red and a spare byte.
        if numpy is not None:
            src = numpy.frombuffer(self.shared, dtype=numpy.uint8).reshape(-1, 4)
            dst = numpy.frombuffer(rgb, dtype=numpy.uint8).reshape(-1, 3)
            for c in range(3):
                dst[:, c] = src[:, 2 - c]
        else:
            bgrx = bytes(self.shared)
            rgb[0::3] = bgrx[2::4]
            rgb[1::3] = bgrx[1::4]
            rgb[2::3] = bgrx[0::4]
        return rgb


if __name__ == "__main__":
    sys.exit(memory_player.main(XScreen, __doc__))
