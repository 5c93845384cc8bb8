// Keeps targets that collect their sources by directory buildable while a directory is empty.
