#!/usr/bin/env python3
"""Makes the image files of the decoder tests with ImageMagick, those compared with ImageMagick's
decoding beside ImageMagick's own decoding of their first image (NAME.rgba: width and height as
32-bit little-endian numbers, then 8-bit R, G, B, A per pixel, row by row), so that the decoders
are checked against files and pixels that this project did not produce. Run once; the results
are kept with the tests.
"""
import os
import struct
import subprocess

OPAQUE = "-size 37x21 -seed 7 plasma:fractal"
TRANSLUCENT = OPAQUE + " -alpha set -channel A -fx '(i+2*j)/(w+2*h)' +channel"

# Name, convert's arguments, output (its prefix choosing ImageMagick's writer), and whether the
# tests compare it with ImageMagick's decoding.
FILES = [
    ("DdsUncompressedRgb", OPAQUE + " -define dds:compression=none", "dds", True),
    ("DdsUncompressedArgb", TRANSLUCENT + " -define dds:compression=none", "dds", True),
    ("DdsDxt1OddSize", OPAQUE + " -define dds:compression=dxt1", "dds", True),
    ("DdsDxt5", "-size 64x32 -seed 5 plasma:fractal -alpha set -channel A -fx 'i/w' +channel"
     " -define dds:compression=dxt5", "dds", True),
    ("Bmp24", OPAQUE, "bmp3:bmp", True),
    ("Bmp32", OPAQUE + " -alpha set -define bmp3:alpha=true", "bmp3:bmp", True),
    ("Bmp8Palette", OPAQUE + " -colors 200 -type palette -compress none", "bmp3:bmp", True),
    ("Bmp4Palette", OPAQUE + " -colors 12 -type palette", "bmp3:bmp", True),
    ("Bmp1Palette", OPAQUE + " -monochrome", "bmp3:bmp", True),
    ("BmpCoreHeader", OPAQUE, "bmp2:bmp", True),
    ("BmpBitfieldsArgb32", TRANSLUCENT, "bmp:bmp", True),
    ("BmpBitfieldsRgb565", OPAQUE + " -define bmp:subtype=RGB565", "bmp:bmp", True),
    ("BmpFlipped", OPAQUE + " -flip", "bmp3:bmp", False),
    ("PngRgb", OPAQUE, "png24:png", True),
    ("PngRgba16", TRANSLUCENT, "png64:png", True),
    ("PngPalette", OPAQUE + " -colors 200", "png8:png", True),
    ("PngPaletteTransparency", OPAQUE + " -alpha set -channel A -fx 'i>j' +channel", "png8:png", True),
    ("PngGrey", OPAQUE + " -colorspace gray -depth 8", "png", True),
    ("PngGrey2Bit", OPAQUE + " -colorspace gray -depth 2", "png", True),
    ("PngGreyAlpha16", TRANSLUCENT + " -colorspace gray", "png", True),
    ("PngInterlaced", TRANSLUCENT + " -interlace PNG", "png32:png", True),
    ("PngTranslucent", TRANSLUCENT, "png32:png", False),
    ("JpegColour", OPAQUE + " -quality 90", "jpg", True),
    ("JpegGrey", OPAQUE + " -colorspace gray", "jpg", True),
    ("JpegProgressive", OPAQUE + " -interlace JPEG -sampling-factor 2x2", "jpg", True),
    ("DdsTranslucent", TRANSLUCENT, "dds", False),
    ("DdsDxt5Translucent", TRANSLUCENT + " -define dds:compression=dxt5", "dds", False),
    ("BmpTranslucent", TRANSLUCENT, "bmp3:bmp", False),
    ("JpegTranslucent", TRANSLUCENT, "jpg", False),
]


def run(command):
    return subprocess.run(command, shell=True, check=True, capture_output=True).stdout


def main():
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    for name, arguments, output, compared in FILES:
        writer, _, extension = output.rpartition(":")
        path = name + "." + extension
        run(f"convert {arguments} {writer + ':' if writer else ''}{path}")
        if not compared:
            continue
        width, height = map(int, run(f"identify -format '%w %h' '{path}[0]'").split())
        pixels = run(f"convert '{path}[0]' -depth 8 rgba:-")
        assert len(pixels) == width * height * 4, path
        with open(name + ".rgba", "wb") as reference:
            reference.write(struct.pack("<II", width, height) + pixels)


main()
