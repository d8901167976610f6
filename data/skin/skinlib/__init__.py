"""Shared parts of the skin generator: palette and fonts, drawing, bitmap files, XML."""
