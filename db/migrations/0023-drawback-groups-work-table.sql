-- Work table of the check of an item's drawback lines: one row per line, grouped by
-- file number and order number. Every check empties it before filling it.
CREATE TABLE GRP (
    ORDEN {TEXT(10)},
    EXPTE {TEXT(20)},
    QDCNAPU {DECIMAL(18,6)},
    QIIM {DECIMAL(18,2)},
    QETI {DECIMAL(18,2)}
);
