// Paints one face of the cube into the frame picture.
