-- The settlement of an item holds one line per tax concept, type and guarantee motive: the
-- model walk gives one guarantee of the same concept for every model that raises it, each under
-- the model's own motive. The motive joins the key; a line without one keeps the word "NULO",
-- as the settlement writer stores it. The table is built anew and keeps its rows.
CREATE TABLE LQA_MOT (
    ILIQ {TEXT(16)} NOT NULL,
    NART {TEXT(4)} NOT NULL,
    CLQATAX {TEXT(10)} NOT NULL,
    CLQATYP {TEXT(10)} NOT NULL,
    MLQA {DECIMAL(18,2)},
    MLQABOC {DECIMAL(18,2)},
    MLQABAS {DECIMAL(18,2)},
    QLQACOEFIC {DECIMAL(18,2)},
    -- Guarantee motive; "NULO" when the concept has none.
    CLQAMOTGAR {TEXT(10)} NOT NULL DEFAULT 'NULO',
    -- Row check value.
    CLQA_ SMALLINT,
    PRIMARY KEY (ILIQ, NART, CLQATAX, CLQATYP, CLQAMOTGAR)
);

INSERT INTO LQA_MOT (ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, QLQACOEFIC,
                     CLQAMOTGAR, CLQA_)
SELECT ILIQ, NART, CLQATAX, CLQATYP, MLQA, MLQABOC, MLQABAS, QLQACOEFIC,
       COALESCE(CLQAMOTGAR, 'NULO'), CLQA_
FROM LQA;

DROP TABLE LQA;

ALTER TABLE LQA_MOT RENAME TO LQA;
