// Corners, rotation matrix, projection and visibility of the 3D view.
