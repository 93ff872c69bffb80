// Whether stickers form a real cube.
