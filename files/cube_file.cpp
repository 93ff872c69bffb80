// Reader and writer of the cube-file text.
