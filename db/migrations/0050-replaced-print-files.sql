-- The print files a committed registration replaced and that are still to be removed: written
-- in the registration's transaction, each row goes once its file is gone. Rows a crash left
-- are finished when the stored-print list opens.
CREATE TABLE IMP_FILE_BAJA (
    PATH {TEXT(255)} NOT NULL,
    NOMBRE {TEXT(64)} NOT NULL,
    PRIMARY KEY (PATH, NOMBRE)
);
