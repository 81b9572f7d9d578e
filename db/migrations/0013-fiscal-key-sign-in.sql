-- What a new database needs for the fiscal-key sign-in. The pages of the sign-in, one row per
-- card type: they point at the authentication site of the central system, at the same address
-- as the default SRV rows, and serve until the table is replaced.
INSERT INTO URLZEL (curltiptrj, curlpagini, curlpagfin) VALUES ('T', 'http://127.0.0.1:47800/clavefiscal/T/login', '/clavefiscal/fin');
INSERT INTO URLZEL (curltiptrj, curlpagini, curlpagfin) VALUES ('E', 'http://127.0.0.1:47800/clavefiscal/E/login', '/clavefiscal/fin');

-- Both ways of signing in are offered until the first download brings the central system's
-- own setting.
INSERT INTO PTR (CTPT, APTR, CPTRNAT, LPTRNAT) VALUES ('MNLDAP', 1, 'F', 'Ingreso con clave fiscal');
