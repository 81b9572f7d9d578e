-- The general settlement holds one line per tax concept, type and guarantee motive: one concept
-- can be guaranteed under two motives (the items' settlements keep them apart, and the lines
-- carry each motive's own due date). The motive joins the key; a line without one keeps the
-- empty text, as the settlement writer stores it. The table is built anew and keeps its rows.
CREATE TABLE LIT_MOT (
    ILIQ {TEXT(16)} NOT NULL,
    CLITTAX {TEXT(10)} NOT NULL,
    CLITTYP {TEXT(10)} NOT NULL,
    MLIT {DECIMAL(18,2)},
    MLITBOC {DECIMAL(18,2)},
    MLITSAL {DECIMAL(18,2)},
    CLITMOT {TEXT(10)} NOT NULL DEFAULT '',
    DLITVEN {DATETIME},
    PRIMARY KEY (ILIQ, CLITTAX, CLITTYP, CLITMOT)
);

INSERT INTO LIT_MOT (ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, MLITSAL, CLITMOT, DLITVEN)
SELECT ILIQ, CLITTAX, CLITTYP, MLIT, MLITBOC, MLITSAL, COALESCE(CLITMOT, ''), DLITVEN
FROM LIT;

DROP TABLE LIT;

ALTER TABLE LIT_MOT RENAME TO LIT;
