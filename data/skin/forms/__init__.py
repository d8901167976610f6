"""One module per form (or small family of forms) of the skin. Each has SIZE, the form's
width and height, and build(skin), which adds its form records and bitmaps."""
