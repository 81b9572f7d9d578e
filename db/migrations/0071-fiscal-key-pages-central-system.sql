-- The fiscal-key sign-in pages named velna-sim's fixed loopback address, which the move of the
-- default server rows to "(VELNA)" left out: a workstation whose central system listens
-- elsewhere opened a page that was not there. They now name "(VELNA)" as their host: the
-- address of the setting "VELNA" of each workstation, as the server rows do. Pages an office
-- changed are left as they are.
UPDATE URLZEL SET curlpagini = 'http://(VELNA)/clavefiscal/T/login'
WHERE curltiptrj = 'T' AND curlpagini = 'http://127.0.0.1:47800/clavefiscal/T/login';
UPDATE URLZEL SET curlpagini = 'http://(VELNA)/clavefiscal/E/login'
WHERE curltiptrj = 'E' AND curlpagini = 'http://127.0.0.1:47800/clavefiscal/E/login';
